#pragma once
// One character's list of 2D textures.
#include "core/custom.h"
#include "core/custom_array.h"
#include "platform/render/texture.h"

namespace sp {

struct Custom::Texture2DArray : CustomArray<Custom::Texture2DArray, std::shared_ptr<Texture>> {
  using CustomArray::CustomArray;
};

}  // namespace sp
