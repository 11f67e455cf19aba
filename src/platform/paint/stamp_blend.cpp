#include "platform/paint/stamp_blend.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

// round(x / 255) for 0 <= x <= 255 * 255, without a division.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

uint32_t To8(float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

PixelRect StampArea(const StampMask& mask, int x, int y, int width, int height) {
  const int x0 = std::max(0, x + mask.x0), y0 = std::max(0, y + mask.y0);
  const int x1 = std::min(width, x + mask.x1), y1 = std::min(height, y + mask.y1);
  if (x0 >= x1 || y0 >= y1) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect BlendStamp(uint8_t* image, int width, int height, const StampMask& mask, int x, int y, Color color) {
  const PixelRect area = StampArea(mask, x, y, width, height);
  const uint32_t ca = To8(color.a);
  if (area.empty() || ca == 0) return {};
  const uint32_t cr = To8(color.r), cg = To8(color.g), cb = To8(color.b);
  for (int py = area.y; py < area.y + area.height; ++py) {
    const uint8_t* m = mask.alpha.data() + size_t(py - y) * size_t(mask.width) + size_t(area.x - x);
    uint8_t* d = image + (size_t(py) * size_t(width) + size_t(area.x)) * 4;
    for (int i = 0; i < area.width; ++i, d += 4) {
      const uint32_t a = Div255(uint32_t(m[i]) * ca);
      if (a == 0) continue;
      const uint32_t da = d[3];
      if (da == 255) {
        // Opaque below: a plain mix, and it stays opaque.
        const uint32_t ia = 255 - a;
        d[0] = uint8_t(Div255(cr * a + d[0] * ia));
        d[1] = uint8_t(Div255(cg * a + d[1] * ia));
        d[2] = uint8_t(Div255(cb * a + d[2] * ia));
        continue;
      }
      // Straight alpha: weigh each color by how much of it shows, then divide by the result's alpha.
      const uint32_t ws = a * 255, wd = da * (255 - a), total = ws + wd;
      const uint32_t half = total / 2;
      d[0] = uint8_t((cr * ws + d[0] * wd + half) / total);
      d[1] = uint8_t((cg * ws + d[1] * wd + half) / total);
      d[2] = uint8_t((cb * ws + d[2] * wd + half) / total);
      d[3] = uint8_t(Div255(total));
    }
  }
  return area;
}

PixelRect RestoreStamp(uint8_t* image, const uint8_t* original, int width, int height, const StampMask& mask, int x, int y,
                       float amount) {
  const PixelRect area = StampArea(mask, x, y, width, height);
  const uint32_t k = To8(amount);
  if (area.empty() || k == 0) return {};
  for (int py = area.y; py < area.y + area.height; ++py) {
    const uint8_t* m = mask.alpha.data() + size_t(py - y) * size_t(mask.width) + size_t(area.x - x);
    const size_t row = (size_t(py) * size_t(width) + size_t(area.x)) * 4;
    uint8_t* d = image + row;
    const uint8_t* o = original + row;
    for (int i = 0; i < area.width; ++i, d += 4, o += 4) {
      const uint32_t a = Div255(uint32_t(m[i]) * k);
      if (a == 0) continue;
      const uint32_t ia = 255 - a;
      if (d[3] == o[3]) {
        for (int c = 0; c < 3; ++c) d[c] = uint8_t(Div255(o[c] * a + d[c] * ia));
        continue;
      }
      // Different alphas mix as premultiplied colors, so a clear pixel's color does not bleed in.
      const uint32_t wo = o[3] * a, wd = d[3] * ia, total = wo + wd;
      if (total == 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c) d[c] = uint8_t((o[c] * wo + d[c] * wd + total / 2) / total);
      d[3] = uint8_t(Div255(total));
    }
  }
  return area;
}

}  // namespace sp
