#pragma once
// A model ready to write or render: meshes per primitive, the painted texture and, for figures,
// the skeleton and clips.
#include <string>
#include <vector>

#include "atlas.h"
#include "image.h"
#include "mesh.h"
#include "surface.h"

namespace sp::bake {

struct BakedModel {
  std::vector<Mesh> primitives{};  // one per material
  Image texture{};
  glm::vec3 lo{0.0f}, hi{0.0f};    // bounds over all primitives
};

// Lays out, tessellates and paints parts into one texture of `size` pixels.
BakedModel BakeParts(const std::vector<Part>& parts, int size, int primitiveCount, glm::vec4 background);

}  // namespace sp::bake
