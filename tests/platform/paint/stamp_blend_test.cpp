#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/paint/island_map.h"
#include "platform/paint/stamp_blend.h"
#include "platform/paint/stamp_mask.h"

namespace sp {
namespace {

StampMask Uniform(int w, int h, uint8_t coverage) {
  StampMask m;
  m.width = w;
  m.height = h;
  m.alpha.assign(size_t(w * h), coverage);
  m.Finish();
  return m;
}

// "Over" in floating point with straight alpha: the reference the 8-bit blend must match.
void ReferenceOver(const uint8_t dst[4], Color c, float coverage, float out[4]) {
  const float as = std::clamp(c.a, 0.0f, 1.0f) * coverage, ad = dst[3] / 255.0f;
  const float ao = as + ad * (1 - as);
  for (int k = 0; k < 3; ++k) {
    const float cs = std::clamp(c[k], 0.0f, 1.0f), cd = dst[k] / 255.0f;
    out[k] = ao > 0 ? (cs * as + cd * ad * (1 - as)) / ao * 255 : dst[k];
  }
  out[3] = ao * 255;
}

TEST(StampBlend, OverCompositingMatchesTheStraightAlphaFormula) {
  struct Case {
    uint8_t dst[4];
    Color color;
    uint8_t coverage;
  };
  const Case cases[] = {
      {{10, 20, 30, 255}, {1, 0, 0, 1}, 255},     // opaque over opaque: the color
      {{10, 20, 30, 255}, {1, 0, 0, 0.5f}, 255},  // half over opaque
      {{10, 20, 30, 255}, {1, 0, 0, 1}, 128},     // half coverage
      {{0, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 0.5f}, 255},  // over clear: the color at its alpha, no darkening
      {{200, 100, 0, 128}, {0, 0, 1, 0.5f}, 200},
      {{255, 255, 255, 10}, {0, 1, 0, 1}, 30},
  };
  for (const Case& c : cases) {
    uint8_t px[4] = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    const StampMask m = Uniform(1, 1, c.coverage);
    ASSERT_FALSE(BlendStamp(px, 1, 1, m, 0, 0, c.color).empty());
    float ref[4];
    ReferenceOver(c.dst, c.color, c.coverage / 255.0f, ref);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(px[k], ref[k], 1.0f) << "channel " << k;
  }
  // Fully transparent paint or coverage changes nothing and reports nothing.
  uint8_t px[4] = {1, 2, 3, 4};
  EXPECT_TRUE(BlendStamp(px, 1, 1, Uniform(1, 1, 255), 0, 0, {1, 1, 1, 0}).empty());
  EXPECT_TRUE(BlendStamp(px, 1, 1, Uniform(1, 1, 0), 0, 0, {1, 1, 1, 1}).empty());
  EXPECT_EQ(px[0], 1);
}

TEST(StampBlend, RandomPixelsStayWithinOneStepOfTheReference) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < 20000; ++i) {
    uint8_t dst[4];
    for (auto& v : dst) v = uint8_t(byte(rng));
    if (i % 2) dst[3] = 255;
    const Color color(unit(rng), unit(rng), unit(rng), unit(rng));
    const uint8_t coverage = uint8_t(byte(rng));
    uint8_t px[4] = {dst[0], dst[1], dst[2], dst[3]};
    BlendStamp(px, 1, 1, Uniform(1, 1, coverage), 0, 0, color);
    // The 8-bit blend sees the color and the coverage rounded to 8 bits first.
    const Color c8(std::round(color.r * 255) / 255, std::round(color.g * 255) / 255, std::round(color.b * 255) / 255,
                   std::round(color.a * 255) / 255);
    const float a8 = std::round(coverage * c8.a) / 255;
    float ref[4];
    ReferenceOver(dst, Color(c8.r, c8.g, c8.b, 1), a8, ref);
    if (a8 == 0) continue;
    for (int k = 0; k < 4; ++k) ASSERT_NEAR(px[k], ref[k], 1.0f) << "case " << i << " channel " << k;
  }
}

TEST(StampBlend, WideRowsMatchPixelByPixelBlending) {
  // Rows of every width up to 40 (vector body and tails), opaque rows and rows with one clear pixel.
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int w = 1; w <= 40; ++w) {
    const int h = 4;
    StampMask m;
    m.width = w;
    m.height = h;
    m.alpha.resize(size_t(w * h));
    for (auto& a : m.alpha) a = uint8_t(byte(rng) < 40 ? 0 : byte(rng));
    m.Finish();
    std::vector<uint8_t> image(size_t(w * h * 4));
    for (auto& v : image) v = uint8_t(byte(rng));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image[size_t((y * w + x) * 4 + 3)] = y == 2 && x == w / 2 ? 90 : 255;
    std::vector<uint8_t> expected = image;
    for (const Color color : {Color(0.9f, 0.3f, 0.1f, 1), Color(0.2f, 0.8f, 0.5f, 0.6f)}) {
      for (int i = 0; i < w * h; ++i) {
        StampMask one = Uniform(1, 1, m.alpha[size_t(i)]);
        BlendStamp(expected.data() + i * 4, 1, 1, one, 0, 0, color);
      }
      BlendStamp(image.data(), w, h, m, 0, 0, color);
      for (size_t i = 0; i < image.size(); ++i) ASSERT_EQ(image[i], expected[i]) << "width " << w << " byte " << i;
    }
  }
}

// Two islands side by side in a 40 x 24 atlas, a few texels apart: a stamp over the gap between
// them, kept to the left one, must give every texel of that island the bytes a one-pixel stamp
// gives it, write its label where it covers at least half, and leave every other texel alone.
TEST(StampBlend, MaskedStampMatchesPixelByPixelBlendingOnItsIslandOnly) {
  constexpr int w = 40, h = 24;
  const std::vector<Vector3> positions{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
  const std::vector<Vector2> uv{{0.05f, 0.1f}, {0.43f, 0.1f}, {0.43f, 0.9f}, {0.05f, 0.1f + 0.8f},
                                {0.6f, 0.2f},  {0.95f, 0.2f}, {0.95f, 0.8f}, {0.6f, 0.8f}};
  const std::vector<uint32_t> indices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  const std::vector<int> triangles{0, 1, 2, 3};
  IslandMap map;
  map.Build(positions, uv, indices, triangles, w, h);
  ASSERT_EQ(map.islandCount(), 2);
  const int left = map.IslandOfTriangle(0);

  std::mt19937 rng(9);
  std::uniform_int_distribution<int> byte(0, 255);
  StampMask m;
  m.width = 29;
  m.height = 19;
  m.alpha.resize(size_t(m.width * m.height));
  for (auto& a : m.alpha) a = uint8_t(byte(rng) < 50 ? 0 : byte(rng));
  m.Finish();
  std::vector<uint8_t> image(size_t(w * h * 4)), original(image.size());
  for (size_t i = 0; i < image.size(); ++i) {
    image[i] = uint8_t(byte(rng));
    original[i] = uint8_t(byte(rng));
    if (i % 4 == 3 && byte(rng) > 40) image[i] = 255;  // mostly opaque, some pixels not
  }
  const int x = 4, y = 2;  // the stamp spans both islands and the gap
  const TexelFilter only{&map, left};
  for (const Color color : {Color(0.9f, 0.3f, 0.1f, 1), Color(0.2f, 0.8f, 0.5f, 0.6f)})
    for (const bool erase : {false, true}) {
      std::vector<uint8_t> px = image, labels(size_t(w * h), 1);
      const TexelLabels mark{labels.data(), uint8_t(erase ? 0 : 6)};
      const PixelRect area = erase ? RestoreStamp(px.data(), original.data(), w, h, m, x, y, color.a, &only, &mark)
                                   : BlendStamp(px.data(), w, h, m, x, y, color, &only, &mark);
      ASSERT_FALSE(area.empty());
      const long ca = std::lround(color.a * 255);
      int blended = 0;
      for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
          const size_t i = size_t(ty * w + tx);
          const bool inside = tx >= x && tx < x + m.width && ty >= y && ty < y + m.height;
          const uint8_t a = inside ? m.alpha[size_t((ty - y) * m.width + tx - x)] : 0;
          uint8_t want[4] = {image[i * 4], image[i * 4 + 1], image[i * 4 + 2], image[i * 4 + 3]};
          uint8_t label = 1;
          if (inside && map.IslandAt(tx, ty) == left) {
            const StampMask one = Uniform(1, 1, a);
            if (erase) RestoreStamp(want, &original[i * 4], 1, 1, one, 0, 0, color.a);
            else BlendStamp(want, 1, 1, one, 0, 0, color);
            if (std::lround(a * ca / 255.0) >= 128) label = erase ? 0 : 6;
            blended += a > 0;
          }
          ASSERT_TRUE(std::equal(want, want + 4, &px[i * 4])) << tx << ", " << ty << (erase ? " erase" : " paint");
          ASSERT_EQ(labels[i], label) << tx << ", " << ty << (erase ? " erase" : " paint");
        }
      EXPECT_GT(blended, 100);
    }
}

TEST(StampBlend, ManyFaintStampsReachTheBrushColor) {
  struct Case {
    const char* name;
    uint8_t dst[4];
    Color color;
  };
  const Case cases[] = {
      {"opaque, towards brighter and darker", {40, 200, 120, 255}, {1, 0.5f, 0, 0.01f}},
      {"half transparent", {40, 200, 120, 128}, {0.2f, 0.9f, 0.6f, 0.01f}},
  };
  for (const Case& c : cases) {
    // A row wide enough for the vector body and its tail.
    constexpr int w = 19;
    std::vector<uint8_t> px;
    for (int i = 0; i < w; ++i) px.insert(px.end(), c.dst, c.dst + 4);
    const StampMask mask = Uniform(w, 1, 255);
    for (int i = 0; i < 2000; ++i) BlendStamp(px.data(), w, 1, mask, 0, 0, c.color);
    for (int i = 0; i < w; ++i) {
      EXPECT_NEAR(px[size_t(i * 4)], std::round(c.color.r * 255), 2) << c.name << " pixel " << i;
      EXPECT_NEAR(px[size_t(i * 4 + 1)], std::round(c.color.g * 255), 2) << c.name << " pixel " << i;
      EXPECT_NEAR(px[size_t(i * 4 + 2)], std::round(c.color.b * 255), 2) << c.name << " pixel " << i;
      EXPECT_NEAR(px[size_t(i * 4 + 3)], 255, 2) << c.name << " pixel " << i;
    }
  }
}

TEST(StampBlend, RestoreReturnsTheOriginalUnderFullCoverage) {
  uint8_t image[4 * 4] = {}, original[4 * 4];
  for (int i = 0; i < 16; ++i) original[i] = uint8_t(i * 13);
  original[3] = 0;  // a clear pixel
  const PixelRect r = RestoreStamp(image, original, 2, 2, Uniform(2, 2, 255), 0, 0, 1.0f);
  EXPECT_EQ(r.width, 2);
  EXPECT_EQ(r.height, 2);
  for (int i = 4; i < 16; ++i) EXPECT_EQ(image[i], original[i]);
  EXPECT_EQ(image[3], 0);
}

TEST(StampBlend, ClipsToTheImageAndReportsTheTouchedArea) {
  struct Case {
    int x, y;
    PixelRect expected;
  };
  // A 4 x 4 stamp whose covered part is its middle 2 x 2, on an 8 x 8 image.
  StampMask m = Uniform(4, 4, 0);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) m.alpha[size_t(y * 4 + x)] = 255;
  m.Finish();
  const Case cases[] = {
      {2, 2, {3, 3, 2, 2}},
      {-2, 0, {0, 1, 1, 2}},   // half off the left edge
      {6, 6, {7, 7, 1, 1}},    // over the top-right corner
      {-3, 0, {0, 0, 0, 0}},   // only the clear part is on the image
      {100, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image(8 * 8 * 4, 0);
    const PixelRect r = BlendStamp(image.data(), 8, 8, m, c.x, c.y, {1, 1, 1, 1});
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
    int changed = 0;
    for (size_t i = 3; i < image.size(); i += 4) changed += image[i] ? 1 : 0;
    EXPECT_EQ(changed, c.expected.width * c.expected.height);
  }
}

TEST(StampMask, ResamplesTheAlphaByArea) {
  auto stamp = Texture::Create(16, 16);
  // Left half opaque, right half clear, a clear one-pixel border top and bottom.
  for (int y = 1; y < 15; ++y)
    for (int x = 0; x < 8; ++x) stamp->SetPixel(x, y, {1, 1, 1, 1});
  auto m = StampMask::Resample(*stamp, 4, 4);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->alpha[1 * 4 + 0], 255);
  EXPECT_EQ(m->alpha[1 * 4 + 3], 0);
  EXPECT_EQ(m->alpha[0 * 4 + 0], 191) << "a row of four with one clear: three quarters";
  EXPECT_EQ(m->x0, 0);
  EXPECT_EQ(m->x1, 2);
  EXPECT_EQ(m->y0, 0);
  EXPECT_EQ(m->y1, 4);
  // Growing keeps the shape, so the covered part stays on the left half.
  auto big = StampMask::Resample(*stamp, 32, 32);
  EXPECT_EQ(big->alpha[16 * 32 + 4], 255);
  EXPECT_EQ(big->alpha[16 * 32 + 28], 0);
  EXPECT_EQ(StampMask::Resample(*stamp, 0, 4), nullptr);
}

TEST(StampMask, CacheHandsBackTheSameMaskUntilTheStampChanges) {
  StampMask::ClearCache();
  auto stamp = Texture::Create(8, 8);
  stamp->Fill({1, 1, 1, 1});
  auto a = StampMask::Get(*stamp, 5, 5);
  EXPECT_EQ(StampMask::Get(*stamp, 5, 5), a);
  EXPECT_NE(StampMask::Get(*stamp, 6, 6), a);
  EXPECT_EQ(StampMask::Get(*stamp, 5, 5), a);
  stamp->Reinitialize(4, 4);  // now clear
  auto b = StampMask::Get(*stamp, 5, 5);
  ASSERT_NE(b, a);
  EXPECT_EQ(b->x1, 0);
}

}  // namespace
}  // namespace sp
