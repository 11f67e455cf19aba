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
  // nullptr with *error on failure. Buffers and images in files of their own are read relative to
  // `path`, and only from inside `assetsRoot` (or, for a model outside it, from the model's own folder).
  static std::shared_ptr<Model> Load(const std::string& path, const std::string& assetsRoot, std::string* error);
};

}  // namespace sp
