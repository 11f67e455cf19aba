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

// Sixteen bytes (four pixels) at a time, as two halves of 16-bit lanes. GCC and Clang turn these
// vector types into SSE2 or NEON code alike; the halves go through a 32-byte vector because that
// is the conversion both compile to plain unpack and pack instructions.
typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint16_t U16x16 __attribute__((vector_size(32)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef int16_t S16x8 __attribute__((vector_size(16)));

struct Halves {
  U16x8 lo, hi;
};

inline Halves Load16(const uint8_t* p) {
  U8x16 v;
  std::memcpy(&v, p, 16);
  const U16x16 wide = __builtin_convertvector(v, U16x16);
  Halves h;
  std::memcpy(&h, &wide, 32);
  return h;
}

inline U8x16 Narrow(U16x8 lo, U16x8 hi) {
  U16x16 wide;
  std::memcpy(&wide, &lo, 16);
  std::memcpy(reinterpret_cast<uint8_t*>(&wide) + 16, &hi, 16);
  return __builtin_convertvector(wide, U8x16);
}

inline U16x8 Div255(U16x8 x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Every lane holds at most 255, so signed comparisons (one instruction each on SSE2) are exact.
template <bool kSolid>
inline U16x8 Mix(U16x8 from, U16x8 a, U16x8 color, uint16_t ca) {
  if constexpr (!kSolid) a = Div255(a * ca);
  const U16x8 mixed = Div255(color * a + from * (255 - a));
  // Toward() for eight lanes: comparison lanes are all ones, so `towards` is -1 where the color
  // is above and 1 where it is below.
  const S16x8 f = S16x8(from), c = S16x8(color);
  const S16x8 stuck = (S16x8(mixed) == f) & (S16x8(a) > 0);
  const S16x8 towards = (c > f) - (c < f);
  return U16x8(S16x8(mixed) - (stuck & towards));
}

// Four pixels mixed; the result is stored apart, so a block can be mixed before it is written.
template <bool kSolid>
inline U8x16 Mixed16(const uint8_t* d, const uint8_t* m4, U16x8 color, uint16_t ca) {
  const Halves from = Load16(d), a = Load16(m4);
  return Narrow(Mix<kSolid>(from.lo, a.lo, color, ca), Mix<kSolid>(from.hi, a.hi, color, ca));
}

// Whether the four pixels' alpha bytes are all 255.
inline bool Opaque4(const uint8_t* d) {
  uint64_t lo, hi;
  std::memcpy(&lo, d, 8);
  std::memcpy(&hi, d + 8, 8);
  return (lo & hi & 0xFF000000FF000000ull) == 0xFF000000FF000000ull;
}

// Straight alpha: weigh each color by how much of it shows, then divide by the result's alpha.
// Over an opaque pixel this gives the same bytes as the plain mix below, so each pixel may take
// either path.
void BlendGeneral(uint8_t* d, const uint8_t* m, const uint32_t c[3], uint32_t ca, int pixels) {
  for (int i = 0; i < pixels; ++i, d += 4) {
    const uint32_t a = Div255(uint32_t(m[i]) * ca);
    if (a == 0) continue;
    const uint32_t ws = a * 255, wd = d[3] * (255 - a), total = ws + wd;
    const uint32_t half = total / 2;
    for (int k = 0; k < 3; ++k) d[k] = uint8_t(Toward((c[k] * ws + d[k] * wd + half) / total, d[k], c[k], a));
    d[3] = uint8_t(Toward(Div255(total), d[3], 255, a));
  }
}

// Over opaque pixels every byte is a plain mix, alpha bytes included: their coverage is 0, so they
// stay 255. Every intermediate fits 16 bits. The alpha is checked as the pixels are loaded, so a
// painted texture needs no pass of its own to find its clear pixels.
template <bool kSolid>
void BlendRow(uint8_t* d, const uint8_t* m, const uint8_t* m4, U16x8 color, const uint32_t c[3], uint32_t ca, int pixels) {
  if (pixels < 4) {
    for (int i = 0; i < pixels; ++i, d += 4) {
      if (d[3] != 255) {
        BlendGeneral(d, m + i, c, ca, 1);
        continue;
      }
      const uint32_t a = kSolid ? m[i] : Div255(m[i] * ca);
      for (int k = 0; k < 3; ++k) d[k] = uint8_t(Toward(Div255(c[k] * a + d[k] * (255 - a)), d[k], c[k], a));
    }
    return;
  }
  // A row that is not a multiple of four ends in a block overlapping the one before. It is mixed
  // from the pixels as they are now and stored last: the overlapped pixels get the same bytes.
  uint8_t* tail = d + (pixels - 4) * 4;
  const bool tailOpaque = Opaque4(tail);
  U8x16 tailMixed{};
  if (pixels % 4 && tailOpaque) tailMixed = Mixed16<kSolid>(tail, m4 + (pixels - 4) * 4, color, uint16_t(ca));
  int i = 0;
  for (; i + 4 <= pixels; i += 4) {
    uint8_t* p = d + i * 4;
    if (Opaque4(p)) {
      const U8x16 mixed = Mixed16<kSolid>(p, m4 + i * 4, color, uint16_t(ca));
      std::memcpy(p, &mixed, 16);
    } else {
      BlendGeneral(p, m + i, c, ca, 4);
    }
  }
  if (i == pixels) return;
  if (tailOpaque) std::memcpy(tail, &tailMixed, 16);
  else BlendGeneral(d + i * 4, m + i, c, ca, pixels - i);
}

// The least mask value whose coverage at `amount` (0..255) is at least half, 256 when none is:
// Div255(v) >= 128 exactly when v >= 32513.
int HalfCoverage(uint32_t amount) { return amount == 0 ? 256 : int(std::min<uint32_t>(256, (32513 + amount - 1) / amount)); }

inline void MarkRow(uint8_t* labels, const uint8_t* m, int from, uint8_t label, int pixels) {
  for (int i = 0; i < pixels; ++i) labels[i] = m[i] >= from ? label : labels[i];
}

// Calls run(py, px0, px1) for each piece of a row that the stamp covers, within the filter's island.
template <class Run>
void ForEachRun(const StampMask& mask, int x, int y, const PixelRect& area, const TexelFilter* only, Run&& run) {
  const uint16_t id = only ? uint16_t(only->island + 1) : 0;
  for (int py = area.y; py < area.y + area.height; ++py) {
    // Only the covered run of this row of the stamp (a round stamp leaves its corners clear).
    const auto [r0, r1] = mask.rows[size_t(py - y)];
    const int px0 = std::max(area.x, x + r0), px1 = std::min(area.x + area.width, x + r1);
    if (px0 >= px1) continue;
    if (!only) {
      run(py, px0, px1);
      continue;
    }
    // A row holds a handful of runs: a plain scan beats a binary search.
    const auto runs = only->islands->RunsOfRow(py);
    const IslandMap::Run *r = runs.data(), *end = r + runs.size();
    while (r != end && r->x1 <= px0) ++r;
    for (; r != end && r->x0 < px1; ++r)
      if (r->id == id) run(py, std::max(px0, r->x0), std::min(px1, r->x1));
  }
}

}  // namespace

PixelRect BlendStamp(uint8_t* image, int width, int height, const StampMask& mask, int x, int y, Color color,
                     const TexelFilter* only, const TexelLabels* labels) {
  const PixelRect area = StampArea(mask, x, y, width, height);
  const uint32_t ca = To8(color.a);
  if (area.empty() || ca == 0) return {};
  const uint32_t c[3] = {To8(color.r), To8(color.g), To8(color.b)};
  const U16x8 color8 = {uint16_t(c[0]), uint16_t(c[1]), uint16_t(c[2]), 0, uint16_t(c[0]), uint16_t(c[1]), uint16_t(c[2]), 0};
  const int labelFrom = labels ? HalfCoverage(ca) : 256;
  ForEachRun(mask, x, y, area, only, [&](int py, int px0, int px1) {
    const int n = px1 - px0;
    const size_t maskAt = size_t(py - y) * size_t(mask.width) + size_t(px0 - x);
    const size_t at = size_t(py) * size_t(width) + size_t(px0);
    const uint8_t* m = mask.alpha.data() + maskAt;
    const uint8_t* m4 = mask.alpha4.data() + maskAt * 4;
    if (ca == 255) BlendRow<true>(image + at * 4, m, m4, color8, c, ca, n);
    else BlendRow<false>(image + at * 4, m, m4, color8, c, ca, n);
    if (labelFrom < 256) MarkRow(labels->labels + at, m, labelFrom, labels->label, n);
  });
  return area;
}

PixelRect RestoreStamp(uint8_t* image, const uint8_t* original, int width, int height, const StampMask& mask, int x, int y,
                       float amount, const TexelFilter* only, const TexelLabels* labels) {
  return RestoreStamp(image, original, {0, 0, width, height}, width, height, mask, x, y, amount, only, labels);
}

PixelRect RestoreStamp(uint8_t* image, const uint8_t* original, PixelRect originalArea, int width, int height, const StampMask& mask,
                       int x, int y, float amount, const TexelFilter* only, const TexelLabels* labels) {
  const PixelRect area = StampArea(mask, x, y, width, height);
  const uint32_t k = To8(amount);
  if (area.empty() || k == 0) return {};
  const int labelFrom = labels ? HalfCoverage(k) : 256;
  ForEachRun(mask, x, y, area, only, [&](int py, int px0, int px1) {
    const int n = px1 - px0;
    const uint8_t* m = mask.alpha.data() + size_t(py - y) * size_t(mask.width) + size_t(px0 - x);
    const size_t at = size_t(py) * size_t(width) + size_t(px0);
    uint8_t* d = image + at * 4;
    const uint8_t* o = original + (size_t(py - originalArea.y) * size_t(originalArea.width) + size_t(px0 - originalArea.x)) * 4;
    for (int i = 0; i < n; ++i, d += 4, o += 4) {
      const uint32_t a = Div255(uint32_t(m[i]) * k);
      if (a == 0) continue;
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
    if (labelFrom < 256) MarkRow(labels->labels + at, m, labelFrom, labels->label, n);
  });
  return area;
}

}  // namespace sp
