/*
 * Turns a stamp texture's alpha channel into a coverage mask of the requested pixel size. Get
 * searches a small cache first; on a miss it calls Resample, which filters the alpha through
 * weighted source taps per axis and lets Finish derive the covered runs and bounds. Masks are
 * shared pointers, so one dropped from the cache lives on while a caller holds it. The cache is a
 * single static list without a lock, so calls that use it must not overlap.
 */
#include "platform/paint/stamp_mask.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

struct Tap {
  int index{0};
  float weight{0};
};

// Source taps for each of n output samples over m input samples: an area average when shrinking,
// linear interpolation when growing.
std::vector<std::vector<Tap>> Taps(int m, int n) {
  std::vector<std::vector<Tap>> out(static_cast<size_t>(n));
  const float step = float(m) / float(n);
  for (int i = 0; i < n; ++i) {
    auto& taps = out[size_t(i)];
    // Each output sample spans [a, b) of the source and weighs pixels by overlap. For 3 into 2,
    // step is 1.5: sample 0 takes pixel 0 at 1 / 1.5 = 0.67 and pixel 1 at 0.5 / 1.5 = 0.33.
    if (step > 1) {
      const float a = i * step, b = (i + 1) * step;
      for (int k = int(a); k < int(std::ceil(b)) && k < m; ++k) {
        const float w = std::min(b, float(k + 1)) - std::max(a, float(k));
        if (w > 0) taps.push_back({k, w / step});
      }
    } else {
      // Lines up pixel centers. For 2 into 4, sample 0 lands at x = -0.25, so k = -1 and both taps
      // clamp to pixel 0 (weights 0.25 and 0.75): the edge pixel repeats instead of fading out.
      const float x = (i + 0.5f) * step - 0.5f;
      const int k = int(std::floor(x));
      const float f = x - float(k);
      taps.push_back({std::clamp(k, 0, m - 1), 1 - f});
      taps.push_back({std::clamp(k + 1, 0, m - 1), f});
    }
  }
  return out;
}

struct Entry {
  std::weak_ptr<Object::Life> texture{};
  const Object::Life* life{nullptr};
  const uint8_t* pixels{nullptr};  // the texture's buffer; a reload replaces it
  int sourceWidth{0};
  int sourceHeight{0};
  std::shared_ptr<const StampMask> mask{};
};

constexpr size_t kCacheSize = 8;
std::vector<Entry>& Cache() {
  static std::vector<Entry> cache;
  return cache;
}

}  // namespace

std::shared_ptr<StampMask> StampMask::Resample(const Texture& stamp, int width, int height) {
  const int sw = stamp.width(), sh = stamp.height();
  if (width < 1 || height < 1 || sw < 1 || sh < 1 || stamp.rawSize() < size_t(sw) * size_t(sh) * 4) return nullptr;
  auto mask = std::make_shared<StampMask>();
  mask->width = width;
  mask->height = height;
  mask->alpha.resize(size_t(width) * size_t(height));

  const auto xt = Taps(sw, width), yt = Taps(sh, height);
  const uint8_t* src = stamp.rawData();
  std::vector<float> acc(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (const Tap& ty : yt[size_t(y)]) {
      const uint8_t* line = src + size_t(ty.index) * size_t(sw) * 4;
      for (int x = 0; x < width; ++x) {
        float a = 0;
        for (const Tap& tx : xt[size_t(x)]) a += tx.weight * float(line[size_t(tx.index) * 4 + 3]);
        acc[size_t(x)] += ty.weight * a;
      }
    }
    for (int x = 0; x < width; ++x)
      mask->alpha[size_t(y) * size_t(width) + size_t(x)] = uint8_t(std::clamp(std::lround(acc[size_t(x)]), 0L, 255L));
  }

  mask->Finish();
  return mask;
}

void StampMask::Finish() {
  x0 = width, y0 = height, x1 = 0, y1 = 0;
  rows.assign(size_t(height), {0, 0});
  for (int y = 0; y < height; ++y) {
    int first = width, last = -1;
    for (int x = 0; x < width; ++x)
      if (alpha[size_t(y) * size_t(width) + size_t(x)]) {
        first = std::min(first, x);
        last = x;
      }
    if (last < 0) continue;
    rows[size_t(y)] = {first, last + 1};
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y + 1);
  }
  // x1 stays 0 only for a clear mask, since last + 1 is at least 1; zeroed starts then give an
  // empty range.
  if (x1 == 0) x0 = y0 = 0;
  alpha4.resize(alpha.size() * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    alpha4[i * 4] = alpha4[i * 4 + 1] = alpha4[i * 4 + 2] = alpha[i];
    alpha4[i * 4 + 3] = 0;
  }
}

std::shared_ptr<const StampMask> StampMask::Get(const Texture& stamp, int width, int height) {
  auto& cache = Cache();
  const Object::Life* life = stamp.life().get();
  for (size_t i = 0; i < cache.size(); ++i) {
    Entry& e = cache[i];
    // The expired check keeps a dead texture's entry from matching a new texture whose Life has
    // the same address.
    if (e.life != life || e.texture.expired() || e.mask->width != width || e.mask->height != height ||
        e.pixels != stamp.rawData() || e.sourceWidth != stamp.width() || e.sourceHeight != stamp.height())
      continue;
    if (i > 0) std::rotate(cache.begin(), cache.begin() + long(i), cache.begin() + long(i) + 1);  // most recent first
    return cache.front().mask;
  }
  std::shared_ptr<const StampMask> mask = Resample(stamp, width, height);
  if (!mask) return nullptr;
  // Expired entries go first, so the least recently used live one, at the back, is dropped only
  // when the cache is still full.
  std::erase_if(cache, [](const Entry& e) { return e.texture.expired(); });
  if (cache.size() >= kCacheSize) cache.pop_back();
  cache.insert(cache.begin(), Entry{stamp.life(), life, stamp.rawData(), stamp.width(), stamp.height(), mask});
  return mask;
}

void StampMask::ClearCache() { Cache().clear(); }

}  // namespace sp
