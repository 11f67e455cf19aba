#include "platform/paint/island_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

namespace sp {
namespace {

struct Fixture {
  const char* name{""};
  std::vector<Vector3> positions{};
  std::vector<Vector2> uv{};
  std::vector<uint32_t> indices{};
  int width{0};
  int height{0};
};

// The plain way to the same texels: every texel centre of a triangle's box tested against its three
// edges (corners snapped to 1/256 texel, top-left rule), triangles in order, the first one to reach
// a texel keeping it; the centre texel of each triangle taken first when free; then the margin
// grown a ring at a time, left, right, below, above. Islands laid on one another are joined by the
// map, so its numbering of the triangles is taken as given.
struct Reference {
  std::vector<uint16_t> ids{};
  std::vector<int> triangleIsland{};
};

Reference Rasterise(const Fixture& f, const IslandMap& map) {
  const int w = f.width, h = f.height;
  const size_t triangles = f.indices.size() / 3;
  // Which triangles form an island is checked by the map's own tests; here the texels are.
  std::vector<int> island(triangles);
  for (size_t t = 0; t < triangles; ++t) island[t] = map.IslandOfTriangle(int(t));
  std::vector<int> claim(size_t(w) * size_t(h), -1);  // island by texel, before renumbering
  for (size_t t = 0; t < triangles; ++t) {
    if (island[t] < 0) continue;
    int64_t vx[3], vy[3];
    for (int k = 0; k < 3; ++k) {
      const Vector2 uv = f.uv[f.indices[t * 3 + size_t(k)]];
      vx[k] = std::llround(double(uv.x * float(w)) * 256);
      vy[k] = std::llround(double(uv.y * float(h)) * 256);
    }
    const Vector2 mid = (f.uv[f.indices[t * 3]] * Vector2(float(w), float(h)) + f.uv[f.indices[t * 3 + 1]] * Vector2(float(w), float(h)) +
                         f.uv[f.indices[t * 3 + 2]] * Vector2(float(w), float(h))) / 3.0f;
    int& under = claim[size_t(std::clamp(int(mid.y), 0, h - 1)) * size_t(w) + size_t(std::clamp(int(mid.x), 0, w - 1))];
    if (under < 0) under = island[t];
    const int64_t area = (vx[1] - vx[0]) * (vy[2] - vy[0]) - (vy[1] - vy[0]) * (vx[2] - vx[0]);
    if (area == 0) continue;
    if (area < 0) std::swap(vx[1], vx[2]), std::swap(vy[1], vy[2]);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
          const int64_t ex = vx[(k + 1) % 3] - vx[k], ey = vy[(k + 1) % 3] - vy[k];
          const int64_t e = ex * (int64_t(y) * 256 + 128 - vy[k]) - ey * (int64_t(x) * 256 + 128 - vx[k]);
          const bool topLeft = ey < 0 || (ey == 0 && ex > 0);
          inside &= topLeft ? e >= 0 : e > 0;
        }
        if (!inside) continue;
        int& c = claim[size_t(y) * size_t(w) + size_t(x)];
        if (c < 0) c = island[t];
      }
  }
  Reference r;
  r.triangleIsland = island;
  r.ids.assign(claim.size(), 0);
  // Islands come out in the map's numbering, which the triangles already carry.
  for (size_t i = 0; i < claim.size(); ++i) r.ids[i] = claim[i] < 0 ? 0 : uint16_t(claim[i] + 1);
  std::vector<std::pair<int, int>> ring;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto empty = [&](int ax, int ay) { return ax < 0 || ay < 0 || ax >= w || ay >= h || !r.ids[size_t(ay) * size_t(w) + size_t(ax)]; };
      if (r.ids[size_t(y) * size_t(w) + size_t(x)] && (empty(x - 1, y) || empty(x + 1, y) || empty(x, y - 1) || empty(x, y + 1)))
        ring.push_back({x, y});
    }
  for (int pass = 0; pass < IslandMap::kMargin; ++pass) {
    std::vector<std::pair<int, int>> next;
    for (auto [x, y] : ring)
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const int ax = x + dx, ay = y + dy;
        if (ax < 0 || ay < 0 || ax >= w || ay >= h || r.ids[size_t(ay) * size_t(w) + size_t(ax)]) continue;
        r.ids[size_t(ay) * size_t(w) + size_t(ax)] = r.ids[size_t(y) * size_t(w) + size_t(x)];
        next.push_back({ax, ay});
      }
    ring.swap(next);
  }
  return r;
}

// A band of quads around a tube, laid out in one piece at (u0, v0), each corner nudged by up to
// `jitter` texels so edges run at every slope.
void AddBand(Fixture& f, int around, int along, float y0, Vector2 at, Vector2 size, float jitter, std::mt19937& rng) {
  std::uniform_real_distribution<float> nudge(-jitter, jitter);
  const uint32_t base = uint32_t(f.positions.size());
  for (int j = 0; j <= along; ++j)
    for (int i = 0; i <= around; ++i) {
      const float a = float(i % around) / float(around) * 6.2831853f;
      f.positions.push_back({std::cos(a), y0 + float(j), std::sin(a)});
      f.uv.push_back(at + size * Vector2(float(i) / float(around), float(j) / float(along)) +
                     Vector2(nudge(rng) / float(f.width), nudge(rng) / float(f.height)));
    }
  for (int j = 0; j < along; ++j)
    for (int i = 0; i < around; ++i) {
      const uint32_t k = base + uint32_t(j * (around + 1) + i);
      f.indices.insert(f.indices.end(), {k, k + 1, k + uint32_t(around) + 2, k, k + uint32_t(around) + 2, k + uint32_t(around) + 1});
    }
}

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> out;
  std::mt19937 rng(5);
  {
    Fixture f{"jittered bands", {}, {}, {}, 96, 80};
    for (int b = 0; b < 4; ++b) AddBand(f, 7, 5, float(b * 5), {0.03f + 0.5f * float(b % 2), 0.04f + 0.5f * float(b / 2)}, {0.4f, 0.38f}, 0.6f, rng);
    out.push_back(f);
  }
  {
    // Corners on texel centres and edges along rows and columns: the top-left rule decides.
    Fixture f{"grid on texel centres", {}, {}, {}, 64, 64};
    AddBand(f, 8, 8, 0, {0.5f / 64, 0.5f / 64}, {0.5f, 0.5f}, 0, rng);
    AddBand(f, 3, 2, 20, {40.5f / 64, 40.5f / 64}, {16.0f / 64, 16.0f / 64}, 0, rng);
    AddBand(f, 4, 6, 40, {40.5f / 64, 0.5f / 64}, {12.0f / 64, 12.0f / 64}, 0, rng);  // cells of 3 x 2 texels
    out.push_back(f);
  }
  {
    // Two halves laid on one another (mirrored in the atlas), and a band against the border.
    Fixture f{"overlapping halves at the border", {}, {}, {}, 50, 70};
    AddBand(f, 5, 4, 0, {0.1f, 0.1f}, {0.5f, 0.5f}, 0.3f, rng);
    AddBand(f, 5, 4, 10, {0.6f, 0.1f}, {-0.5f, 0.5f}, 0.3f, rng);
    AddBand(f, 6, 3, 20, {0.0f, 0.7f}, {1.0f, 0.3f}, 0.0f, rng);
    out.push_back(f);
  }
  {
    // Slivers thinner than a texel, some of them beside another island.
    Fixture f{"slivers", {}, {}, {}, 40, 40};
    AddBand(f, 4, 4, 0, {0.2f, 0.2f}, {0.4f, 0.4f}, 0.2f, rng);
    for (int i = 0; i < 12; ++i) {
      const uint32_t k = uint32_t(f.positions.size());
      const float x = 0.02f + 0.03f * float(i), y = 0.1f + 0.06f * float(i);
      f.positions.insert(f.positions.end(), {{9.0f + float(i), 0, 0}, {9.5f + float(i), 1, 0}, {10.0f + float(i), 0, 1}});
      f.uv.insert(f.uv.end(), {{x, y}, {x + 0.3f, y + 0.004f}, {x + 0.6f, y + 0.011f}});
      f.indices.insert(f.indices.end(), {k, k + 1, k + 2});
    }
    out.push_back(f);
  }
  return out;
}

TEST(IslandMap, TexelsMatchThePlainRasterisationOfEveryTriangle) {
  for (const Fixture& f : Fixtures()) {
    std::vector<int> all(f.indices.size() / 3);
    std::iota(all.begin(), all.end(), 0);
    IslandMap map;
    map.Build(f.positions, f.uv, f.indices, all, f.width, f.height);
    ASSERT_FALSE(map.empty()) << f.name;
    const Reference r = Rasterise(f, map);
    int filled = 0, wrong = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const int want = int(r.ids[size_t(y) * size_t(f.width) + size_t(x)]) - 1;
        filled += want >= 0;
        if (map.IslandAt(x, y) != want && wrong++ < 5) ADD_FAILURE() << f.name << ": texel " << x << ", " << y << " is " << map.IslandAt(x, y) << ", not " << want;
      }
    EXPECT_EQ(wrong, 0) << f.name;
    EXPECT_GT(filled, f.width * f.height / 8) << f.name << ": the fixture covers the texture";
    // Each row's runs, left to right, hold exactly its texels of each island.
    for (int y = 0; y < f.height; ++y) {
      std::vector<int> fromRuns(size_t(f.width), -1);
      int last = -1;
      for (const IslandMap::Run& run : map.RunsOfRow(y)) {
        ASSERT_TRUE(run.x0 < run.x1 && run.x0 >= (last < 0 ? 0 : last)) << f.name << " row " << y;
        for (int x = run.x0; x < run.x1; ++x) fromRuns[size_t(x)] = run.id - 1;
        last = run.x1;
      }
      for (int x = 0; x < f.width; ++x) ASSERT_EQ(fromRuns[size_t(x)], map.IslandAt(x, y)) << f.name << ": texel " << x << ", " << y;
    }
    EXPECT_TRUE(map.RunsOfRow(-1).empty());
    EXPECT_TRUE(map.RunsOfRow(f.height).empty());
  }
}

TEST(IslandMap, IslandsLaidOnOneAnotherAreOne) {
  const std::vector<Fixture> all = Fixtures();
  const Fixture& f = all[2];
  std::vector<int> triangles(f.indices.size() / 3);
  std::iota(triangles.begin(), triangles.end(), 0);
  IslandMap map;
  map.Build(f.positions, f.uv, f.indices, triangles, f.width, f.height);
  EXPECT_EQ(map.islandCount(), 2);
  EXPECT_EQ(map.IslandOfTriangle(0), map.IslandOfTriangle(40)) << "the mirrored halves share texels";
  EXPECT_NE(map.IslandOfTriangle(0), map.IslandOfTriangle(int(triangles.size()) - 1));
}

// Every edge the model shares between two triangles whose texture coordinates differ at either end
// is a seam of the first triangle's island towards the second's, found by comparing every pair.
TEST(IslandMap, SeamsAreTheEdgesWhereTheModelMeetsItselfAcrossTheAtlas) {
  using Edge = std::tuple<int, int, float, float, float, float>;  // island, other, ends (sorted)
  const auto edge = [](int island, int other, Vector2 a, Vector2 b) {
    if (std::tie(b.x, b.y) < std::tie(a.x, a.y)) std::swap(a, b);
    return Edge{island, other, a.x, a.y, b.x, b.y};
  };
  const std::vector<Fixture> all = Fixtures();
  for (const Fixture* f : {&all[0], &all[1]}) {
    std::vector<int> triangles(f->indices.size() / 3);
    std::iota(triangles.begin(), triangles.end(), 0);
    IslandMap map;
    map.Build(f->positions, f->uv, f->indices, triangles, f->width, f->height);
    const Vector2 texels(float(f->width), float(f->height));
    std::vector<Edge> want, got;
    for (size_t t = 0; t < triangles.size(); ++t)
      for (size_t u = 0; u < triangles.size(); ++u)
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) {
            if (t == u && i == j) continue;
            const uint32_t a0 = f->indices[t * 3 + size_t(i)], a1 = f->indices[t * 3 + size_t(i + 1) % 3];
            uint32_t b0 = f->indices[u * 3 + size_t(j)], b1 = f->indices[u * 3 + size_t(j + 1) % 3];
            if (f->positions[a0] != f->positions[b0]) std::swap(b0, b1);
            if (f->positions[a0] != f->positions[b0] || f->positions[a1] != f->positions[b1]) continue;
            if (f->uv[a0] == f->uv[b0] && f->uv[a1] == f->uv[b1]) continue;
            want.push_back(edge(map.IslandOfTriangle(int(t)), map.IslandOfTriangle(int(u)), f->uv[a0] * texels, f->uv[a1] * texels));
          }
    for (int island = 0; island < map.islandCount(); ++island)
      for (const IslandMap::Seam& seam : map.SeamsOf(island)) got.push_back(edge(seam.island, seam.other, seam.a0, seam.a1));
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_FALSE(want.empty()) << f->name;
    EXPECT_EQ(got, want) << f->name;
  }
}

// Corners at one place on the model join their triangles only where they also share a texture
// coordinate: a fan whose tips meet at one point and one coordinate is one island, triangles whose
// tips meet there at coordinates of their own are islands of their own. Both with a few corners at
// the place and with many.
TEST(IslandMap, CornersAtOnePlaceJoinOnlyWithTheSameTextureCoordinate) {
  struct Case {
    int fan, lone;
  };
  for (const Case c : {Case{3, 4}, Case{10, 10}}) {
    Fixture f{"tips at one point", {}, {}, {}, 128, 128};
    const Vector3 tip(0, 5, 0);
    for (int i = 0; i < c.fan + c.lone; ++i) {
      const uint32_t k = uint32_t(f.positions.size());
      f.positions.insert(f.positions.end(), {tip, {float(i), 0, 1}, {float(i) + 0.5f, 0, 1}});
      if (i < c.fan) {
        // Around (0.25, 0.5), each triangle its own slice.
        const float a0 = 6.2831853f * float(i) / float(c.fan), a1 = 6.2831853f * float(i + 1) / float(c.fan);
        f.uv.insert(f.uv.end(), {{0.25f, 0.5f}, {0.25f + 0.2f * std::cos(a0), 0.5f + 0.2f * std::sin(a0)},
                                 {0.25f + 0.2f * std::cos(a1), 0.5f + 0.2f * std::sin(a1)}});
      } else {
        const int j = i - c.fan;
        const Vector2 at(0.55f + 0.1f * float(j % 4), 0.05f + 0.1f * float(j / 4));
        f.uv.insert(f.uv.end(), {at, at + Vector2(0.08f, 0), at + Vector2(0, 0.08f)});
      }
      f.indices.insert(f.indices.end(), {k, k + 1, k + 2});
    }
    std::vector<int> all(f.indices.size() / 3);
    std::iota(all.begin(), all.end(), 0);
    IslandMap map;
    map.Build(f.positions, f.uv, f.indices, all, f.width, f.height);
    EXPECT_EQ(map.islandCount(), 1 + c.lone) << c.fan << " + " << c.lone;
    for (int i = 1; i < c.fan; ++i) EXPECT_EQ(map.IslandOfTriangle(i), map.IslandOfTriangle(0)) << i;
    for (int i = c.fan; i < c.fan + c.lone; ++i)
      for (int j = 0; j < i; ++j) EXPECT_NE(map.IslandOfTriangle(i), map.IslandOfTriangle(j)) << i << " and " << j;
  }
}

void ExpectSameMap(const IslandMap& a, const IslandMap& b, const Fixture& f, const char* what) {
  ASSERT_EQ(a.islandCount(), b.islandCount()) << f.name << what;
  EXPECT_EQ(a.trianglesOutside(), b.trianglesOutside()) << f.name << what;
  for (int t = 0; t < int(f.indices.size() / 3); ++t) ASSERT_EQ(a.IslandOfTriangle(t), b.IslandOfTriangle(t)) << f.name << what;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) ASSERT_EQ(a.IslandAt(x, y), b.IslandAt(x, y)) << f.name << what << ": texel " << x << ", " << y;
    const auto ra = a.RunsOfRow(y), rb = b.RunsOfRow(y);
    ASSERT_EQ(ra.size(), rb.size()) << f.name << what << " row " << y;
    for (size_t i = 0; i < ra.size(); ++i) EXPECT_TRUE(ra[i].x0 == rb[i].x0 && ra[i].x1 == rb[i].x1 && ra[i].id == rb[i].id);
  }
  for (int island = 0; island < a.islandCount(); ++island) {
    const auto sa = a.SeamsOf(island), sb = b.SeamsOf(island);
    ASSERT_EQ(sa.size(), sb.size()) << f.name << what << " island " << island;
    for (size_t i = 0; i < sa.size(); ++i) {
      EXPECT_TRUE(sa[i].other == sb[i].other && sa[i].a0 == sb[i].a0 && sa[i].a1 == sb[i].a1 && sa[i].origin == sb[i].origin &&
                  sa[i].axis == sb[i].axis && sa[i].mirror == sb[i].mirror && sa[i].scale == sb[i].scale)
          << f.name << what << " island " << island << " seam " << i;
    }
  }
}

// A canvas builds its maps on a worker; painting must find exactly the map built in place. The
// inputs may go away once the build started, and a copy taken while it runs reads the same.
TEST(IslandMap, BuiltInBackgroundItIsTheSameMap) {
  for (Fixture f : Fixtures()) {
    f.uv.back() = {1.5f, 0.2f};  // one triangle outside the texture, to be counted at once
    std::vector<int> every(f.indices.size() / 3), odd;
    std::iota(every.begin(), every.end(), 0);
    for (int t : every)
      if (t % 2) odd.push_back(t);
    for (const std::vector<int>* triangles : {&every, &odd}) {
      IslandMap inPlace;
      inPlace.Build(f.positions, f.uv, f.indices, *triangles, f.width, f.height);
      ASSERT_FALSE(inPlace.empty()) << f.name;
      IslandMap background;
      {
        Fixture inputs = f;
        const std::vector<int> chosen = *triangles;
        background.BuildInBackground(inputs.positions, inputs.uv, inputs.indices, chosen, inputs.width, inputs.height);
      }
      EXPECT_EQ(background.width(), f.width);
      EXPECT_EQ(background.trianglesOutside(), inPlace.trianglesOutside()) << f.name;
      const IslandMap copy = background;
      ExpectSameMap(inPlace, background, f, " (background)");
      ExpectSameMap(inPlace, copy, f, " (copied while building)");
    }
  }
}

}  // namespace
}  // namespace sp
