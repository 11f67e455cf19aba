#pragma once
// Scene files: JSON object trees under assets/scenes/.
//
//   { "objects": [ { "name": "Game", "active": true, "layer": 0,
//                    "position": [0, 0, 0], "euler": [0, 0, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "Game", "enabled": true, "colors": ["#FF8FA3"] } ],
//                    "nodes": [ { "path": "Cushion/Body", "components": [ { "type": "PaintCanvas" } ] } ],
//                    "children": [ ... ] } ] }
//
// "nodes" adds components to nodes a ModelInstance built below the object (the path is below it).
// A binding calls an operation declared with f.Method (fields.h):
//   "onClick": [ { "target": "Canvas/Title", "call": "UITitle.ChooseLevel", "arg": 1 } ]
// with no "arg" or one int, float, bool or string, as the operation takes; Animator states hold
// them as events with a normalized "time" beside them (animator.h).
//
// An unknown type or field, a value of the wrong type, a reference or binding target that resolves
// to nothing, an unknown operation, an argument of the wrong type or a node path that is not there
// fails the whole load with messages naming the file, the object path and the field.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/assets.h"

namespace sp {

class Scene;

class SceneFile {
 public:
  static std::optional<nlohmann::json> Read(const std::string& path, std::string* error);  // any thread
  // Builds the objects into `scene`, not yet active. On failure nothing is left in the scene.
  static bool Build(const nlohmann::json& doc, const std::string& file, Scene& scene, std::vector<std::string>& errors);
  // The assets building `doc` would load that the cache lacks, to load ahead on a worker. Builds
  // once into a scene nobody sees and frees it: no handler runs and nothing is logged. Assets that
  // only a model's nodes ask for are not seen (the models are not loaded yet); the build loads those.
  static Assets::Prefetch Discover(const nlohmann::json& doc, const std::string& file);
};

}  // namespace sp
