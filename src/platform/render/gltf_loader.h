#pragma once
// Internal: reads a glTF 2.0 file into a Model. glTF is right-handed; our space is left-handed,
// so x is mirrored on load (positions, normals, rotations, bind matrices, animation keys), and
// texture v is flipped to the bottom-up image layout.
#include <memory>
#include <string>

namespace sp {

class Model;

class GltfLoader {
 public:
  static std::shared_ptr<Model> Load(const std::string& path, std::string* error);  // nullptr with *error on failure
};

}  // namespace sp
