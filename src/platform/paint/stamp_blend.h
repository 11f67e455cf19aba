#pragma once
// The per-pixel work of painting on RGBA8 images with straight (not premultiplied) alpha, rows
// from the bottom. A stamp is placed by its bottom-left pixel and clipped to the image.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/paint/island_map.h"
#include "platform/paint/stamp_mask.h"

namespace sp {

struct PixelRect {
  int x{0};
  int y{0};
  int width{0};
  int height{0};
  bool empty() const { return width <= 0 || height <= 0; }
};

// Limits a stamp to the texels of one island.
struct TexelFilter {
  const IslandMap* islands{nullptr};
  int island{0};
};

// Where a stamp covers a texel by at least half (coverage 128 of 255), its entry in `labels` (one
// byte per pixel, laid out like the image) becomes `label`.
struct TexelLabels {
  uint8_t* labels{nullptr};
  uint8_t label{0};
};

// The stamp's covered part, clipped to a width x height image.
PixelRect StampArea(const StampMask& mask, int x, int y, int width, int height);
// `color` over the image with coverage mask * color alpha ("over" compositing). Returns the area touched.
PixelRect BlendStamp(uint8_t* image, int width, int height, const StampMask& mask, int x, int y, Color color,
                     const TexelFilter* only = nullptr, const TexelLabels* labels = nullptr);
// Moves the image towards `original` (same size) by coverage mask * amount: an eraser.
PixelRect RestoreStamp(uint8_t* image, const uint8_t* original, int width, int height, const StampMask& mask, int x, int y,
                       float amount, const TexelFilter* only = nullptr, const TexelLabels* labels = nullptr);
// The same with `original` holding only `originalArea` of the image, row by row; it must contain the stamp's area.
PixelRect RestoreStamp(uint8_t* image, const uint8_t* original, PixelRect originalArea, int width, int height, const StampMask& mask,
                       int x, int y, float amount, const TexelFilter* only = nullptr, const TexelLabels* labels = nullptr);

}  // namespace sp
