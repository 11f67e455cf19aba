#pragma once
#include <string>
#include <vector>

#include "image.h"

namespace sp::bake {

// The decals, in decal-number order: sticker-style pictures on a transparent background.
const std::vector<std::string>& DecalNames();  // star, heart, smiley, lightning, flower, paw
Image DrawDecal(int index, int size);

}  // namespace sp::bake
