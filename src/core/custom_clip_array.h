#pragma once
// One character's list of frame clips.
#include "core/custom.h"
#include "core/custom_array.h"
#include "motion/clip.h"

namespace sp {

struct Custom::ClipArray : CustomArray<Custom::ClipArray, Ref<Clip>> {
  using CustomArray::CustomArray;
};

}  // namespace sp
