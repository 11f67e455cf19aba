#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sp::bake {

struct PaletteColor {
  std::string name{};
  glm::vec4 rgba{1.0f};
};

// The paint colours of the spray and the pen, in palette order. The first four (white, charcoal,
// grey, brown) are basics that a buyer never asks for.
const std::vector<PaletteColor>& Palette();

}  // namespace sp::bake
