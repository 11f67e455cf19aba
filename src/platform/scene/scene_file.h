#pragma once
// Scene files: JSON object trees under assets/scenes/.
//
//   { "objects": [ { "name": "Game", "active": true, "layer": 0,
//                    "position": [0, 0, 0], "euler": [0, 0, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "Game", "enabled": true, "colors": ["#FF8FA3"] } ],
//                    "children": [ ... ] } ] }
//
// An unknown type or field, a value of the wrong type or a reference that resolves to nothing
// fails the whole load with messages naming the file, the object path and the field.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sp {

class Scene;

class SceneFile {
 public:
  static std::optional<nlohmann::json> Read(const std::string& path, std::string* error);  // any thread
  // Builds the objects into `scene`, not yet active. On failure nothing is left in the scene.
  static bool Build(const nlohmann::json& doc, const std::string& file, Scene& scene, std::vector<std::string>& errors);
};

}  // namespace sp
