#pragma once
#include <vector>

#include "image.h"
#include "mesh.h"
#include "surface.h"

namespace sp::bake {

struct IslandRect {
  float x{0}, y{0}, w{1}, h{1};  // pixels
};

// Where every patch of a model lives in its texture: one rectangle per patch, all at the same
// texel density, with a bleed margin around each.
struct Atlas {
  int size{512};
  int gutter{4};
  std::vector<std::vector<IslandRect>> rects{};  // [part][patch]
};

Atlas LayoutAtlas(const std::vector<Part>& parts, int size, int gutter = 4);
Mesh Tessellate(const std::vector<Part>& parts, const Atlas& atlas, int primitive);
Image PaintTexture(const std::vector<Part>& parts, const Atlas& atlas, glm::vec4 background);

// Model-space point of a patch (its part's transform applied).
glm::vec3 PatchPoint(const Part& part, const Patch& patch, glm::vec2 st);

}  // namespace sp::bake
