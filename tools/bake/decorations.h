#pragma once
// Neck and head decorations, fitted to a figure. Each is a static mesh of its own with its own
// paintable texture, hung under the figure's "Neck" or "Head" joint.
#include <string>
#include <vector>

#include "figure.h"

namespace sp::bake {

struct Decoration {
  std::string name{};   // what it is, for the README and icons: "Scarf", "Crown", ...
  std::string joint{};  // "Neck" or "Head"
  std::vector<Part> parts{};  // model space, bind pose
};

std::vector<Decoration> NeckDecorations(const Figure& figure);  // scarf, bow tie, necklace, collar
std::vector<Decoration> HeadDecorations(const Figure& figure);  // cap, crown, bunny ears, flower

}  // namespace sp::bake
