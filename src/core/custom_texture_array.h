#pragma once
// One character's list of textures (decal images), in decal-number order.
#include "core/custom.h"
#include "core/custom_array.h"
#include "platform/render/texture.h"

namespace sp {

struct Custom::TextureArray : CustomArray<Custom::TextureArray, std::shared_ptr<Texture>> {
  using CustomArray::CustomArray;
};

}  // namespace sp
