#include "platform/paint/stamp_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sp {

namespace {

// round(x / 255) for 0 <= x <= 255 * 255, without a division.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

uint32_t To8(float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A mix that rounds back to where it started still takes one step towards the target, so faint
// stamps repeated on one spot reach the color instead of stalling tens of levels short of it.
inline uint32_t Toward(uint32_t mixed, uint32_t from, uint32_t target, uint32_t coverage) {
  if (coverage == 0 || mixed != from || target == from) return mixed;
  return target > from ? from + 1 : from - 1;
}

}  // namespace

PixelRect StampArea(const StampMask& mask, int x, int y, int width, int height) {
  const int x0 = std::max(0, x + mask.x0), y0 = std::max(0, y + mask.y0);
  const int x1 = std::min(width, x + mask.x1), y1 = std::min(height, y + mask.y1);
  if (x0 >= x1 || y0 >= y1) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Eight bytes (two pixels) per vector as 16-bit lanes. GCC and Clang turn these vector types into
// SSE2 or NEON code alike.
typedef uint8_t U8x8 __attribute__((vector_size(8)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef int16_t S16x8 __attribute__((vector_size(16)));

inline U16x8 Load8(const uint8_t* p) {
  U8x8 v;
  std::memcpy(&v, p, 8);
  return __builtin_convertvector(v, U16x8);
}

inline void Store8(uint8_t* p, U16x8 v) {
  const U8x8 b = __builtin_convertvector(v, U8x8);
  std::memcpy(p, &b, 8);
}

inline U16x8 Div255(U16x8 x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

template <bool kSolid>
inline void Mix8(uint8_t* d, const uint8_t* m4, U16x8 color, uint16_t ca) {
  U16x8 a = Load8(m4);
  if constexpr (!kSolid) a = Div255(a * ca);
  const U16x8 from = Load8(d);
  U16x8 mixed = Div255(color * a + from * (255 - a));
  // Toward() for eight bytes: comparison lanes are all ones, so subtracting one adds 1.
  const U16x8 stuck = U16x8((mixed == from) & (a != 0));
  mixed = mixed - (stuck & U16x8(color > from)) + (stuck & U16x8(color < from));
  Store8(d, mixed);
}

bool RowOpaque(const uint8_t* d, int pixels) {
  uint32_t all = 0xFFFFFFFFu;
  for (int i = 0; i < pixels; ++i) {
    uint32_t px;
    std::memcpy(&px, d + i * 4, 4);
    all &= px;
  }
  return (all >> 24) == 255;
}

// Over opaque pixels every byte is a plain mix, alpha bytes included: their coverage is 0, so they
// stay 255. Every intermediate fits 16 bits.
template <bool kSolid>
void BlendRowOpaque(uint8_t* d, const uint8_t* m4, U16x8 color, uint16_t ca, int bytes) {
  int j = 0;
  for (; j + 16 <= bytes; j += 16) {  // two at once keeps both halves of a 16-byte register busy
    Mix8<kSolid>(d + j, m4 + j, color, ca);
    Mix8<kSolid>(d + j + 8, m4 + j + 8, color, ca);
  }
  if (j + 8 <= bytes) {
    Mix8<kSolid>(d + j, m4 + j, color, ca);
    j += 8;
  }
  for (; j < bytes; ++j) {
    const uint32_t a = kSolid ? m4[j] : Div255(m4[j] * uint32_t(ca));
    const uint32_t c = color[j % 4];
    d[j] = uint8_t(Toward(Div255(c * a + d[j] * (255 - a)), d[j], c, a));
  }
}

// Straight alpha below: weigh each color by how much of it shows, then divide by the result's alpha.
void BlendRowGeneral(uint8_t* d, const uint8_t* m, const uint32_t c[3], uint32_t ca, int pixels) {
  for (int i = 0; i < pixels; ++i, d += 4) {
    const uint32_t a = Div255(uint32_t(m[i]) * ca);
    if (a == 0) continue;
    const uint32_t ws = a * 255, wd = d[3] * (255 - a), total = ws + wd;
    const uint32_t half = total / 2;
    for (int k = 0; k < 3; ++k) d[k] = uint8_t(Toward((c[k] * ws + d[k] * wd + half) / total, d[k], c[k], a));
    d[3] = uint8_t(Toward(Div255(total), d[3], 255, a));
  }
}

}  // namespace

PixelRect BlendStamp(uint8_t* image, int width, int height, const StampMask& mask, int x, int y, Color color,
                     const TexelFilter* only) {
  const PixelRect area = StampArea(mask, x, y, width, height);
  const uint32_t ca = To8(color.a);
  if (area.empty() || ca == 0) return {};
  const uint32_t c[3] = {To8(color.r), To8(color.g), To8(color.b)};
  const U16x8 color8 = {uint16_t(c[0]), uint16_t(c[1]), uint16_t(c[2]), 0, uint16_t(c[0]), uint16_t(c[1]), uint16_t(c[2]), 0};
  const auto blendRun = [&](int py, int px0, int px1) {
    const int n = px1 - px0;
    const size_t maskAt = size_t(py - y) * size_t(mask.width) + size_t(px0 - x);
    uint8_t* d = image + (size_t(py) * size_t(width) + size_t(px0)) * 4;
    if (!RowOpaque(d, n)) {
      BlendRowGeneral(d, mask.alpha.data() + maskAt, c, ca, n);
      return;
    }
    const uint8_t* m4 = mask.alpha4.data() + maskAt * 4;
    if (ca == 255) BlendRowOpaque<true>(d, m4, color8, 255, n * 4);
    else BlendRowOpaque<false>(d, m4, color8, uint16_t(ca), n * 4);
  };
  for (int py = area.y; py < area.y + area.height; ++py) {
    // Only the covered run of this row of the stamp (a round stamp leaves its corners clear).
    const auto [r0, r1] = mask.rows[size_t(py - y)];
    const int px0 = std::max(area.x, x + r0), px1 = std::min(area.x + area.width, x + r1);
    if (px0 >= px1) continue;
    if (!only) {
      blendRun(py, px0, px1);
      continue;
    }
    // Runs of the texels that pass the filter, blended as rows of their own.
    const uint16_t* ids = only->ids + size_t(py) * size_t(width);
    for (int px = px0; px < px1;) {
      while (px < px1 && ids[px] != only->id) ++px;
      const int start = px;
      while (px < px1 && ids[px] == only->id) ++px;
      if (px > start) blendRun(py, start, px);
    }
  }
  return area;
}

PixelRect RestoreStamp(uint8_t* image, const uint8_t* original, int width, int height, const StampMask& mask, int x, int y,
                       float amount, const TexelFilter* only) {
  const PixelRect area = StampArea(mask, x, y, width, height);
  const uint32_t k = To8(amount);
  if (area.empty() || k == 0) return {};
  for (int py = area.y; py < area.y + area.height; ++py) {
    const uint8_t* m = mask.alpha.data() + size_t(py - y) * size_t(mask.width) + size_t(area.x - x);
    const size_t row = (size_t(py) * size_t(width) + size_t(area.x)) * 4;
    uint8_t* d = image + row;
    const uint8_t* o = original + row;
    const uint16_t* ids = only ? only->ids + size_t(py) * size_t(width) + size_t(area.x) : nullptr;
    for (int i = 0; i < area.width; ++i, d += 4, o += 4) {
      const uint32_t a = Div255(uint32_t(m[i]) * k);
      if (a == 0 || (ids && ids[i] != only->id)) continue;
      const uint32_t ia = 255 - a;
      if (d[3] == o[3]) {
        for (int c = 0; c < 3; ++c) d[c] = uint8_t(Toward(Div255(o[c] * a + d[c] * ia), d[c], o[c], a));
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
