#pragma once
// One character's list of sprites (goods and decal pictures), in goods or decal-number order.
#include "core/custom.h"
#include "core/custom_array.h"
#include "platform/render/sprite.h"

namespace sp {

struct Custom::SpriteArray : CustomArray<Custom::SpriteArray, std::shared_ptr<Sprite>> {
  using CustomArray::CustomArray;
};

}  // namespace sp
