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
// Instances: an entry of any object list may place the tree of a shared file instead,
//   { "instance": "screens/level_end.json", "name": "LevelEnd", "active": false, "position": [0, 0, 0],
//     "override": { "Stars/Star0": { "Image": { "m_color": "#FFD700", "enabled": false } } } }
// The path is under assets/scenes/ (from any file, shared ones too); the file holds
// {"objects": [one root object]} and may instance others, but never itself. "name" renames the
// root (its own name by default); "active", "layer", "position", "euler" and "scale" replace the
// root's; nothing else may stand beside "instance" (add components and children in the shared file).
// Inside a shared file, a reference or binding target that starts with its root's name
// ("LevelEnd/Stars/Star0") points into the copy; any other path is its host's (the scene, or the
// shared file that instances it). "override" keys are object paths below the root ("" is the root
// itself), each holding component types on that object (the first of the type) and their fields;
// the values are read as the host would read them, and the outermost host's value wins.
//
// An unknown type or field, a value of the wrong type, a reference or binding target that resolves
// to nothing, an unknown operation, an argument of the wrong type, a node path that is not there, a
// shared file that cannot be read or instances itself, or an override of an object, component or
// field that is not there fails the whole load with messages naming the file, the object path and
// the field.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/assets.h"

namespace sp {

class Scene;

// A scene file with every file it instances, nested ones too, read together on any thread.
struct SceneDocument {
  struct Shared {
    std::string path;                           // the full path, for messages
    std::shared_ptr<const nlohmann::json> doc;  // nullptr when it could not be read
    std::string error;                          // why not
  };
  nlohmann::json root;
  std::unordered_map<std::string, Shared> instanced;  // by the path written after "instance"
};

class SceneFile {
 public:
  // A shared file that cannot be read is kept with its error, for the build to name where it is used.
  static std::optional<SceneDocument> Read(const std::string& path, std::string* error);  // any thread
  // Builds the objects into `scene`, not yet active. On failure nothing is left in the scene.
  static bool Build(const SceneDocument& doc, const std::string& file, Scene& scene, std::vector<std::string>& errors);
  // The assets building `doc` would load that the cache lacks, to load ahead on a worker. Builds
  // once into a scene nobody sees and frees it: no handler runs and nothing is logged. Assets that
  // only a model's nodes ask for are not seen (the models are not loaded yet); the build loads those.
  static Assets::Prefetch Discover(const SceneDocument& doc, const std::string& file);
};

}  // namespace sp
