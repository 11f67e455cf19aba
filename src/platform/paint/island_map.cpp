#include "platform/paint/island_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace sp {

namespace {

// Complex arithmetic on 2D vectors: rotations with scaling, in closed form.
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x}; }
Vector2 Conj(Vector2 a) { return {a.x, -a.y}; }
Vector2 Div(Vector2 a, Vector2 b) { return Mul(a, Conj(b)) / glm::dot(b, b); }
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

struct Key {
  int64_t v[3]{};
  bool operator==(const Key& o) const { return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2]; }
  uint64_t Hash() const {
    // Every input bit must reach the low bits the table masks with, or nearby corners collide.
    uint64_t h = 0;
    for (int64_t x : v) {
      h = (h ^ uint64_t(x)) * 0x9e3779b97f4a7c15ull;
      h ^= h >> 32;
    }
    return h;
  }
};

// Dense ids for keys, in an open-addressed table: a skin has a hundred thousand corners, and a
// node per entry would cost more than the rest of the build.
class KeyIds {
 public:
  explicit KeyIds(size_t n) {
    size_t cap = 16;
    while (cap < n * 2) cap *= 2;
    m_slots.assign(cap, -1);
    m_keys.reserve(n);
  }
  int Id(const Key& k) {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(k.Hash()) & mask;; i = (i + 1) & mask) {
      int& slot = m_slots[i];
      if (slot < 0) {
        slot = int(m_keys.size());
        m_keys.push_back(k);
        return slot;
      }
      if (m_keys[size_t(slot)] == k) return slot;
    }
  }
  size_t size() const { return m_keys.size(); }

 private:
  std::vector<int> m_slots;
  std::vector<Key> m_keys;
};

struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int Find(int x) {
    while (parent[size_t(x)] != x) x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
    return x;
  }
  void Join(int a, int b) {
    a = Find(a), b = Find(b);
    if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
  }
};

bool Finite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool InUnitSquare(Vector2 t) {
  constexpr float kSlack = 1e-5f;
  return std::isfinite(t.x) && std::isfinite(t.y) && t.x >= -kSlack && t.x <= 1 + kSlack && t.y >= -kSlack && t.y <= 1 + kSlack;
}

// llround without the library call: halves away from zero. Exact for any finite double; outside
// the range of int64_t (or NaN) it falls back to the library.
int64_t Round(double d) {
  if (!(std::fabs(d) < 9.0e18)) return std::llround(d);
  int64_t i = int64_t(d);
  const double frac = d - double(i);
  if (frac >= 0.5) ++i;
  else if (frac <= -0.5) --i;
  return i;
}

// Floor quotient and remainder (0 <= r < b) for b > 0 and |a| below 2^53, given 1 / b: the
// double quotient is within one of the answer, and a hardware 64-bit divide costs several times more.
void FloorDivMod(int64_t a, int64_t b, double inverse, int64_t& q, int64_t& r) {
  q = int64_t(double(a) * inverse);
  r = a - q * b;
  if (r < 0) --q, r += b;
  else if (r >= b) ++q, r -= b;
}

// A sloping edge's bound on x, carried from row to row as quotient and remainder of d. No
// member initialisers: clearing three of them for every triangle cost more than filling it.
struct MovingEdge {
  int64_t d, q, r, dq, dr;
  bool left;
};

// The rows y0..y1 of a triangle with `count` sloping edges (known here, so the loop unrolls).
template <int count, class Span>
void FillRows(MovingEdge (&moving)[3], int64_t y0, int64_t y1, int64_t loFixed, int64_t hiFixed, Span& span) {
  for (int64_t y = y0; y <= y1; ++y) {
    int64_t lo = loFixed, hi = hiFixed;
    for (int k = 0; k < count; ++k) {
      MovingEdge& e = moving[k];
      lo = e.left ? std::max(lo, -e.q) : lo;
      hi = e.left ? hi : std::min(hi, e.q);
      const bool carry = e.r + e.dr >= e.d;
      e.r += e.dr - (carry ? e.d : 0);
      e.q += e.dq + carry;
    }
    if (lo <= hi) span(int(y), int(lo), int(hi));
  }
}

// Calls span(y, xa, xb) for each row of texels whose centres lie inside the triangle p (in
// texels), clipped to width x height. Corners snap to 1/256 texel so every edge test is exact:
// with the top-left rule a texel centre on an edge two triangles share goes to exactly one.
template <class Span>
void FillTriangle(const Vector2 (&p)[3], int width, int height, Span&& span) {
  constexpr int64_t kSub = 256, kHalf = kSub / 2;
  int64_t vx[3], vy[3];
  for (int k = 0; k < 3; ++k) vx[k] = Round(double(p[k].x) * kSub), vy[k] = Round(double(p[k].y) * kSub);
  const int64_t area = (vx[1] - vx[0]) * (vy[2] - vy[0]) - (vy[1] - vy[0]) * (vx[2] - vx[0]);
  if (area == 0) return;
  if (area < 0) std::swap(vx[1], vx[2]), std::swap(vy[1], vy[2]);
  // Edge k passes a texel centre (x + 0.5, row) when a[k] * x + b[k] >= need[k]; b[k] grows by
  // step[k] a row. Its bound on x is floor((b - need) / |a|), negated for a left edge; the
  // quotient and remainder are carried from row to row, so no row divides. A horizontal edge only
  // limits the rows and an upright one gives the same bound on every row, so neither is carried.
  // Floor division by kSub is an arithmetic shift.
  static_assert(kSub == 1 << 8);
  int64_t y0 = std::max<int64_t>(0, (std::min({vy[0], vy[1], vy[2]}) - kHalf + kSub - 1) >> 8);
  int64_t y1 = std::min<int64_t>(height - 1, (std::max({vy[0], vy[1], vy[2]}) - kHalf) >> 8);
  for (int k = 0; k < 3; ++k) {
    const int64_t ex = vx[(k + 1) % 3] - vx[k], ey = vy[(k + 1) % 3] - vy[k];
    if (ey != 0) continue;
    // Rows whose centre is on the edge belong to the triangle below it when the edge runs right.
    if (ex > 0) y0 = std::max(y0, (vy[k] - kHalf + kSub - 1) >> 8);
    else y1 = std::min(y1, (vy[k] - kHalf - 1) >> 8);
  }
  if (y0 > y1) return;
  int64_t loFixed = 0, hiFixed = width - 1;
  MovingEdge moving[3];
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    const int64_t ex = vx[(k + 1) % 3] - vx[k], ey = vy[(k + 1) % 3] - vy[k];
    if (ey == 0) continue;
    const int64_t a = -ey * kSub, step = ex * kSub, need = ey < 0 ? 0 : 1;
    const int64_t m = -ey * (kHalf - vx[k]) + ex * (y0 * kSub + kHalf - vy[k]) - need;
    MovingEdge e;
    e.d = a > 0 ? a : -a;
    e.left = a > 0;
    const double inverse = 1.0 / double(e.d);
    FloorDivMod(m, e.d, inverse, e.q, e.r);
    if (ex == 0) {
      if (e.left) loFixed = std::max(loFixed, -e.q);
      else hiFixed = std::min(hiFixed, e.q);
      continue;
    }
    FloorDivMod(step, e.d, inverse, e.dq, e.dr);
    moving[count++] = e;
  }
  switch (count) {
    case 0: return FillRows<0>(moving, y0, y1, loFixed, hiFixed, span);
    case 1: return FillRows<1>(moving, y0, y1, loFixed, hiFixed, span);
    case 2: return FillRows<2>(moving, y0, y1, loFixed, hiFixed, span);
    default: return FillRows<3>(moving, y0, y1, loFixed, hiFixed, span);
  }
}

// Sets n texels to id when all of them are free; false (nothing written) when any is taken.
// Up to eight texels (most spans) as two words of four that may overlap, with no loop; fewer
// than four through the first, middle and last.
bool ClaimFree(uint16_t* texels, int n, uint16_t id) {
  if (n < 4) {
    if (texels[0] | texels[n / 2] | texels[n - 1]) return false;
    texels[0] = texels[n / 2] = texels[n - 1] = id;
    return true;
  }
  uint64_t head = 0, tail = 0, taken = 0, word = 0;
  std::memcpy(&head, texels, 8);
  std::memcpy(&tail, texels + n - 4, 8);
  for (int i = 4; i < n - 4; i += 4) std::memcpy(&word, texels + i, 8), taken |= word;
  if (head | tail | taken) return false;
  const uint64_t ids = uint64_t(id) * 0x0001000100010001ull;
  std::memcpy(texels, &ids, 8);
  for (int i = 4; i < n - 4; i += 4) std::memcpy(texels + i, &ids, 8);
  std::memcpy(texels + n - 4, &ids, 8);
  return true;
}

// Corners that meet on the model: ids for equal positions, and for equal position and texture
// coordinate. Only the places need a hash table: the corners at one place are gathered (a
// counting sort) and their texture coordinates compared among themselves.
void Weld(std::span<const Vector3> positions, std::span<const Vector2> uv, std::vector<int>& posId, std::vector<int>& wedgeId) {
  Vector3 lo(INFINITY), hi(-INFINITY);
  for (const Vector3& p : positions)
    if (Finite(p)) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const float size = lo.x <= hi.x ? glm::length(hi - lo) : 1.0f;
  const double qp = std::max(double(size) * 1e-5, 1e-9), qu = 1e-6;
  const size_t n = positions.size();
  KeyIds byPos(n);
  posId.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 p = Finite(positions[i]) ? positions[i] : Vector3(0);
    posId[i] = byPos.Id({{Round(p.x / qp), Round(p.y / qp), Round(p.z / qp)}});
  }
  std::vector<uint32_t> start(byPos.size() + 1, 0), order(n);
  for (size_t i = 0; i < n; ++i) ++start[size_t(posId[i]) + 1];
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  {
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < n; ++i) order[fill[size_t(posId[i])]++] = uint32_t(i);
  }
  struct UvKey {
    int64_t u{0}, v{0};
    uint32_t vertex{0};
    bool operator<(const UvKey& o) const { return u != o.u ? u < o.u : v != o.v ? v < o.v : vertex < o.vertex; }
  };
  std::vector<UvKey> keys;
  wedgeId.resize(n);
  int next = 0;
  for (size_t place = 0; place + 1 < start.size(); ++place) {
    keys.clear();
    for (uint32_t k = start[place]; k < start[place + 1]; ++k)
      keys.push_back({Round(uv[order[k]].x / qu), Round(uv[order[k]].y / qu), order[k]});
    // A handful of corners share a place; many only on a broken mesh (every corner at one point).
    if (keys.size() > 16) std::sort(keys.begin(), keys.end());
    for (size_t a = 0; a < keys.size(); ++a) {
      size_t same = a;
      if (keys.size() > 16) {
        if (a > 0 && keys[a - 1].u == keys[a].u && keys[a - 1].v == keys[a].v) same = a - 1;
      } else {
        for (size_t b = 0; b < a; ++b)
          if (keys[b].u == keys[a].u && keys[b].v == keys[a].v) {
            same = b;
            break;
          }
      }
      wedgeId[keys[a].vertex] = same == a ? next++ : wedgeId[keys[same].vertex];
    }
  }
}

// The triangles Build leaves out for texture coordinates outside 0..1, counted as it counts them.
int CountOutside(std::span<const Vector3> positions, std::span<const Vector2> uv, std::span<const uint32_t> indices,
                 std::span<const int> triangles) {
  if (uv.size() != positions.size()) return int(triangles.size());
  int outside = 0;
  for (int t : triangles) {
    if (t < 0 || size_t(t) * 3 + 2 >= indices.size()) continue;
    const uint32_t* c = &indices[size_t(t) * 3];
    if (c[0] >= positions.size() || c[1] >= positions.size() || c[2] >= positions.size()) continue;
    if (!InUnitSquare(uv[c[0]]) || !InUnitSquare(uv[c[1]]) || !InUnitSquare(uv[c[2]])) ++outside;
  }
  return outside;
}

}  // namespace

Vector2 IslandMap::Seam::Map(Vector2 p) const { return origin + Mul(axis, mirror ? Conj(p - a0) : p - a0); }

float IslandMap::Seam::Distance(Vector2 p) const {
  const Vector2 e = a1 - a0;
  const float t = std::clamp(glm::dot(p - a0, e) / glm::dot(e, e), 0.0f, 1.0f);
  return glm::distance(p, a0 + e * t);
}

int IslandMap::IslandOfTriangle(int triangle) const {
  Finished();
  return triangle >= 0 && size_t(triangle) < m_triangleIsland.size() ? m_triangleIsland[size_t(triangle)] : -1;
}

int IslandMap::IslandAt(int x, int y) const {
  Finished();
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
  return int(m_ids[size_t(y) * size_t(m_width) + size_t(x)]) - 1;
}

std::span<const IslandMap::Seam> IslandMap::SeamsOf(int island) const {
  Finished();
  if (island < 0 || island >= m_islands) return {};
  return std::span<const Seam>(m_seams).subspan(m_seamStart[size_t(island)], m_seamStart[size_t(island) + 1] - m_seamStart[size_t(island)]);
}

void IslandMap::BuildInBackground(std::span<const Vector3> positions, std::span<const Vector2> uv, std::span<const uint32_t> indices,
                                  std::span<const int> triangles, int width, int height) {
  *this = IslandMap{};
  if (width < 1 || height < 1) return;
  m_width = width;
  m_height = height;
  m_outside = CountOutside(positions, uv, indices, triangles);
  m_pending = std::async(std::launch::async, [positions = std::vector(positions.begin(), positions.end()),
                                              uv = std::vector(uv.begin(), uv.end()), indices = std::vector(indices.begin(), indices.end()),
                                              triangles = std::vector(triangles.begin(), triangles.end()), width, height] {
                auto built = std::make_shared<IslandMap>();
                built->Build(positions, uv, indices, triangles, width, height);
                return std::shared_ptr<const IslandMap>(std::move(built));
              }).share();
}

void IslandMap::TakeBuilt() {
  std::shared_ptr<const IslandMap> built = m_pending.get();
  *this = *built;  // and m_pending with it, from the finished map
}

void IslandMap::Build(std::span<const Vector3> positions, std::span<const Vector2> uv, std::span<const uint32_t> indices,
                      std::span<const int> triangles, int width, int height) {
  *this = IslandMap{};
  if (width < 1 || height < 1) return;
  m_width = width;
  m_height = height;
  m_ids.assign(size_t(width) * size_t(height), 0);
  m_triangleIsland.assign(indices.size() / 3, -1);
  if (uv.size() != positions.size()) {
    m_outside = int(triangles.size());
    return;
  }
  std::vector<int> posId, wedgeId;
  Weld(positions, uv, posId, wedgeId);

  // Triangles joined through shared corners (same place, same texture coordinate) form islands.
  std::vector<int> tris;
  tris.reserve(triangles.size());
  for (int t : triangles) {
    if (t < 0 || size_t(t) * 3 + 2 >= indices.size()) continue;
    const uint32_t* c = &indices[size_t(t) * 3];
    if (c[0] >= positions.size() || c[1] >= positions.size() || c[2] >= positions.size()) continue;
    if (!InUnitSquare(uv[c[0]]) || !InUnitSquare(uv[c[1]]) || !InUnitSquare(uv[c[2]])) {
      ++m_outside;
      continue;
    }
    tris.push_back(t);
  }
  UnionFind sets{tris.size()};
  std::vector<int> firstAtWedge(positions.size(), -1);  // wedge ids are below the vertex count
  for (size_t i = 0; i < tris.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      int& first = firstAtWedge[size_t(wedgeId[indices[size_t(tris[i]) * 3 + size_t(k)]])];
      if (first < 0) first = int(i);
      else sets.Join(first, int(i));
    }
  std::vector<int> islandOf(tris.size(), -1), rootIsland(tris.size(), -1);
  int count = 0;
  for (size_t i = 0; i < tris.size(); ++i) {
    int& id = rootIsland[size_t(sets.Find(int(i)))];
    if (id < 0) id = count++;
    islandOf[i] = id;
  }
  if (count == 0 || count >= 65535) return;

  // Texel centres inside each triangle (top-left rule, so a shared edge is filled once). Islands
  // that share texels (mirrored halves laid on one another) are one island: paint shows on both.
  UnionFind merged{size_t(count)};
  const float sx = float(width), sy = float(height);
  for (size_t i = 0; i < tris.size(); ++i) {
    const uint32_t* c = &indices[size_t(tris[i]) * 3];
    Vector2 p[3];
    for (int k = 0; k < 3; ++k) p[k] = Vector2(uv[c[k]].x * sx, uv[c[k]].y * sy);
    const uint16_t id = uint16_t(islandOf[i] + 1);
    uint16_t* ids = m_ids.data();
    FillTriangle(p, width, height, [&](int y, int xa, int xb) {
      // Most spans are a few free texels; another island's texels are rare, joined after.
      uint16_t* row = ids + size_t(y) * size_t(width);
      if (ClaimFree(row + xa, xb - xa + 1, id)) return;
      for (int x = xa; x <= xb; ++x) {
        const uint16_t v = row[x];
        if (!v) row[x] = id;
        else if (v != id) merged.Join(v - 1, id - 1);
      }
    });
    // The texel under the centre when the triangle is too thin to hold a texel centre (if free:
    // a sliver beside another island must not join the two). After the fill, so that the span
    // holding it is claimed whole.
    const Vector2 mid = (p[0] + p[1] + p[2]) / 3.0f;
    uint16_t& under = ids[size_t(std::clamp(int(mid.y), 0, height - 1)) * size_t(width) + size_t(std::clamp(int(mid.x), 0, width - 1))];
    if (!under) under = id;
  }
  std::vector<int> finalId(size_t(count), -1);
  bool renumbered = false;
  for (int i = 0; i < count; ++i) {
    int& id = finalId[size_t(merged.Find(i))];
    if (id < 0) id = m_islands++;
    finalId[size_t(i)] = id;
    renumbered |= id != i;
  }
  if (renumbered)
    for (uint16_t& texel : m_ids)
      if (texel) texel = uint16_t(finalId[size_t(texel - 1)] + 1);
  for (size_t i = 0; i < tris.size(); ++i) m_triangleIsland[size_t(tris[i])] = finalId[size_t(islandOf[i])];

  // The bleed margin: a few rings of empty texels taken by the island beside them, so filtering
  // at an island's edge samples paint rather than the old colour. The first ring is every filled
  // texel with an empty side, found a row at a time against the rows above and below.
  struct Texel {
    int x{0}, y{0};
  };
  std::vector<Texel> ring, next;
  {
    std::vector<uint16_t> none(size_t(width), 1);
    std::vector<uint8_t> open(size_t(width), 0);
    for (int y = 0; y < height; ++y) {
      const uint16_t* row = &m_ids[size_t(y) * size_t(width)];
      const uint16_t* below = y > 0 ? row - width : none.data();
      const uint16_t* above = y + 1 < height ? row + width : none.data();
      // Without branches, so the compiler runs it over many texels at once.
      for (int x = 1; x + 1 < width; ++x)
        open[size_t(x)] = uint8_t((row[x] != 0) & ((below[x] == 0) | (above[x] == 0) | (row[x - 1] == 0) | (row[x + 1] == 0)));
      open[0] = uint8_t(row[0] && (!below[0] || !above[0] || (width > 1 && !row[1])));
      const int last = width - 1;
      if (last > 0) open[size_t(last)] = uint8_t(row[last] && (!below[last] || !above[last] || !row[last - 1]));
      // Most of a row is inside an island or far from one: skip eight closed texels at a time.
      int x = 0;
      for (; x + 8 <= width; x += 8) {
        uint64_t word = 0;
        std::memcpy(&word, &open[size_t(x)], 8);
        if (!word) continue;
        for (int i = x; i < x + 8; ++i)
          if (open[size_t(i)]) ring.push_back({i, y});
      }
      for (; x < width; ++x)
        if (open[size_t(x)]) ring.push_back({x, y});
    }
  }
  uint16_t* ids = m_ids.data();
  const size_t w = size_t(width);
  for (int pass = 0; pass < kMargin && !ring.empty(); ++pass) {
    next.clear();
    for (const auto [x, y] : ring) {
      uint16_t* at = ids + size_t(y) * w + size_t(x);
      const uint16_t id = *at;
      // Left, right, below, above; the bounds are checked only on the texture's border.
      const auto take = [&](uint16_t* texel, int tx, int ty) {
        if (*texel) return;
        *texel = id;
        next.push_back({tx, ty});
      };
      if (x > 0 && y > 0 && x + 1 < width && y + 1 < height) {
        take(at - 1, x - 1, y);
        take(at + 1, x + 1, y);
        take(at - w, x, y - 1);
        take(at + w, x, y + 1);
      } else {
        if (x > 0) take(at - 1, x - 1, y);
        if (x + 1 < width) take(at + 1, x + 1, y);
        if (y > 0) take(at - w, x, y - 1);
        if (y + 1 < height) take(at + w, x, y + 1);
      }
    }
    ring.swap(next);
  }

  // The runs of each row, now that every texel has its final id.
  m_rowStart.assign(size_t(height) + 1, 0);
  for (int y = 0; y < height; ++y) {
    const uint16_t* row = ids + size_t(y) * w;
    for (int x = 0; x < width;) {
      const uint16_t id = row[x];
      int end = x + 1;
      // Four texels a word while they all match: most of a row is inside one island or empty.
      const uint64_t same = uint64_t(id) * 0x0001000100010001ull;
      for (uint64_t word = 0; end + 4 <= width; end += 4) {
        std::memcpy(&word, row + end, 8);
        if (word != same) break;
      }
      while (end < width && row[end] == id) ++end;
      if (id) m_runs.push_back({x, end, id});
      x = end;
    }
    m_rowStart[size_t(y) + 1] = uint32_t(m_runs.size());
  }

  // Seams: edges whose two ends meet on the model but whose texture coordinates differ. Every
  // triangle's edges are grouped by the two places they join: bucketed by the lower place (a
  // counting sort), then ordered by the upper place within each small bucket. An entry is the
  // upper place and the edge's number (tris index * 3 + corner), so equal places keep mesh order.
  const auto corners = [&](uint32_t edge, uint32_t& from, uint32_t& to, uint32_t& third) {
    const uint32_t* c = &indices[size_t(tris[edge / 3]) * 3];
    const uint32_t k = edge % 3;
    from = c[k], to = c[(k + 1) % 3], third = c[(k + 2) % 3];
    if (posId[from] > posId[to]) std::swap(from, to);
  };
  // Only an edge with an end where the texture coordinates part (a place of several wedges) can
  // be a seam: between two places of one wedge each, every edge has the same corners.
  std::vector<uint8_t> parted(positions.size(), 0);
  {
    std::vector<int> wedgeAt(positions.size(), -1);
    for (size_t v = 0; v < positions.size(); ++v) {
      int& w = wedgeAt[size_t(posId[v])];
      if (w < 0) w = wedgeId[v];
      else if (w != wedgeId[v]) parted[size_t(posId[v])] = 1;
    }
  }
  const auto candidate = [&](int pa, int pb) { return pa != pb && (parted[size_t(pa)] | parted[size_t(pb)]); };
  std::vector<uint32_t> start(positions.size() + 1, 0);
  for (size_t i = 0; i < tris.size(); ++i) {
    const uint32_t* c = &indices[size_t(tris[i]) * 3];
    for (int k = 0; k < 3; ++k) {
      const int pa = posId[c[k]], pb = posId[c[(k + 1) % 3]];
      if (candidate(pa, pb)) ++start[size_t(std::min(pa, pb)) + 1];
    }
  }
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<uint64_t> edges(start.back());
  {
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < tris.size(); ++i) {
      const uint32_t* c = &indices[size_t(tris[i]) * 3];
      for (uint32_t k = 0; k < 3; ++k) {
        const int pa = posId[c[k]], pb = posId[c[(k + 1) % 3]];
        if (candidate(pa, pb)) edges[fill[size_t(std::min(pa, pb))]++] = uint64_t(uint32_t(std::max(pa, pb))) << 32 | (uint32_t(i) * 3 + k);
      }
    }
  }
  for (size_t bucket = 0; bucket + 1 < start.size(); ++bucket) {
    uint64_t* first = edges.data() + start[bucket];
    uint64_t* last = edges.data() + start[bucket + 1];
    if (last - first > 16) {
      std::sort(first, last);
      continue;
    }
    for (uint64_t* i = first + 1; i < last; ++i) {  // most buckets hold a handful
      const uint64_t v = *i;
      uint64_t* j = i;
      for (; j > first && j[-1] > v; --j) *j = j[-1];
      *j = v;
    }
  }
  const Vector2 texels(sx, sy);
  struct End {
    uint32_t from, to, third;
    int wedgeFrom, wedgeTo, island;
  };
  std::vector<End> group;
  for (size_t bucket = 0; bucket + 1 < start.size(); ++bucket)
    for (size_t s = start[bucket], end = start[bucket + 1]; s < end;) {
      size_t e = s + 1;
      while (e < end && edges[e] >> 32 == edges[s] >> 32) ++e;
      // Most edges have one neighbour with the same corners: no seam, nothing more to look at.
      group.clear();
      for (size_t i = s; i < e; ++i) {
        End g;
        corners(uint32_t(edges[i]), g.from, g.to, g.third);
        g.wedgeFrom = wedgeId[g.from], g.wedgeTo = wedgeId[g.to];
        g.island = m_triangleIsland[size_t(tris[uint32_t(edges[i]) / 3])];
        group.push_back(g);
      }
      s = e;
      for (const End& A : group)
        for (const End& B : group) {
          if (&A == &B || (A.wedgeFrom == B.wedgeFrom && A.wedgeTo == B.wedgeTo)) continue;
          Seam seam;
          seam.island = A.island;
          seam.other = B.island;
          seam.a0 = uv[A.from] * texels;
          seam.a1 = uv[A.to] * texels;
          const Vector2 b0 = uv[B.from] * texels, b1 = uv[B.to] * texels;
          const Vector2 va = seam.a1 - seam.a0, vb = b1 - b0;
          if (glm::dot(va, va) < 1e-12f || glm::dot(vb, vb) < 1e-12f) continue;
          seam.origin = b0;
          seam.scale = glm::length(vb) / glm::length(va);
          // The far side of the edge maps to the far side of the other edge, so the mapping keeps or
          // mirrors orientation as the two layouts require.
          seam.axis = Div(vb, va);
          const float sideMapped = Cross(vb, seam.Map(uv[A.third] * texels) - b0);
          const float sideOther = Cross(vb, uv[B.third] * texels - b0);
          if ((sideMapped > 0) == (sideOther > 0)) {
            seam.mirror = true;
            seam.axis = Div(vb, Conj(va));
          }
          m_seams.push_back(seam);
        }
    }
  std::stable_sort(m_seams.begin(), m_seams.end(), [](const Seam& l, const Seam& r) { return l.island < r.island; });
  m_seamStart.assign(size_t(m_islands) + 1, 0);
  for (const Seam& seam : m_seams) ++m_seamStart[size_t(seam.island) + 1];
  for (size_t i = 1; i < m_seamStart.size(); ++i) m_seamStart[i] += m_seamStart[i - 1];
}

}  // namespace sp
