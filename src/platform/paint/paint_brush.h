#pragma once
// A brush stamp: the stamp texture's alpha is the coverage, tinted with `color`.
#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"

namespace sp {

struct PaintBrush {
  std::shared_ptr<Texture> brushTexture{};  // the stamp; its alpha channel is the mask
  float scale{0.1f};                        // stamp width relative to the painted texture's width, 0..1
  Color color{1, 1, 1, 1};                  // straight alpha; alpha scales the coverage
  uint8_t label{0};  // written into the canvas's label map where the stamp covers at least half; 0 writes none

  static void DescribeFields(Fields<PaintBrush>& f) {
    f.Field("brushTexture", &PaintBrush::brushTexture);
    f.Field("scale", &PaintBrush::scale);
    f.Field("color", &PaintBrush::color);
  }
};

}  // namespace sp
