#pragma once
// One character's list of goods objects (a behaviour of the goods workshop level), in goods-number order.
#include "core/custom.h"
#include "core/custom_array.h"
#include "platform/core/object.h"

namespace sp {

class Goods;

struct Custom::GoodsArray : CustomArray<Custom::GoodsArray, Ref<Goods>> {
  using CustomArray::CustomArray;
};

}  // namespace sp
