#pragma once
// The per-pixel work of painting on RGBA8 images with straight (not premultiplied) alpha, rows
// from the bottom. A stamp is placed by its bottom-left pixel and clipped to the image.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/paint/stamp_mask.h"

namespace sp {

struct PixelRect {
  int x{0};
  int y{0};
  int width{0};
  int height{0};
  bool empty() const { return width <= 0 || height <= 0; }
};

// Limits a stamp to the texels whose entry in `ids` (one per pixel) is `id`.
struct TexelFilter {
  const uint16_t* ids{nullptr};
  uint16_t id{0};
};

// The stamp's covered part, clipped to a width x height image.
PixelRect StampArea(const StampMask& mask, int x, int y, int width, int height);
// `color` over the image with coverage mask * color alpha ("over" compositing). Returns the area touched.
PixelRect BlendStamp(uint8_t* image, int width, int height, const StampMask& mask, int x, int y, Color color,
                     const TexelFilter* only = nullptr);
// Moves the image towards `original` (same size) by coverage mask * amount: an eraser.
PixelRect RestoreStamp(uint8_t* image, const uint8_t* original, int width, int height, const StampMask& mask, int x, int y,
                       float amount, const TexelFilter* only = nullptr);

}  // namespace sp
