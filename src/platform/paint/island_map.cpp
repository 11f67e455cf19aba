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
  int64_t v[5]{};
  bool operator==(const Key& o) const { return std::equal(v, v + 5, o.v); }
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

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Calls span(y, xa, xb) for each row of texels whose centres lie inside the triangle p (in
// texels), clipped to width x height. Corners snap to 1/256 texel so every edge test is exact:
// with the top-left rule a texel centre on an edge two triangles share goes to exactly one.
template <class Span>
void FillTriangle(const Vector2 (&p)[3], int width, int height, Span&& span) {
  constexpr int64_t kSub = 256, kHalf = kSub / 2;
  int64_t vx[3], vy[3];
  for (int k = 0; k < 3; ++k) vx[k] = std::llround(double(p[k].x) * kSub), vy[k] = std::llround(double(p[k].y) * kSub);
  const int64_t area = (vx[1] - vx[0]) * (vy[2] - vy[0]) - (vy[1] - vy[0]) * (vx[2] - vx[0]);
  if (area == 0) return;
  if (area < 0) std::swap(vx[1], vx[2]), std::swap(vy[1], vy[2]);
  // Edge k passes a texel centre (x + 0.5, row) when a[k] * x + b[k] >= need[k]; b[k] grows by
  // step[k] a row. Its bound on x is floor((b - need) / |a|), negated for a left edge; the
  // quotient and remainder are carried from row to row, so no row divides.
  int64_t d[3], q[3], r[3], dq[3], dr[3];
  bool left[3], flat[3];
  const int64_t y0 = std::max<int64_t>(0, FloorDiv(std::min({vy[0], vy[1], vy[2]}) - kHalf + kSub - 1, kSub));
  const int64_t y1 = std::min<int64_t>(height - 1, FloorDiv(std::max({vy[0], vy[1], vy[2]}) - kHalf, kSub));
  if (y0 > y1) return;
  for (int k = 0; k < 3; ++k) {
    const int64_t ex = vx[(k + 1) % 3] - vx[k], ey = vy[(k + 1) % 3] - vy[k];
    const int64_t a = -ey * kSub, step = ex * kSub, need = ey < 0 || (ey == 0 && ex > 0) ? 0 : 1;
    const int64_t m = -ey * (kHalf - vx[k]) + ex * (y0 * kSub + kHalf - vy[k]) - need;
    flat[k] = a == 0;
    left[k] = a > 0;
    d[k] = flat[k] ? 1 : (a > 0 ? a : -a);
    q[k] = FloorDiv(m, d[k]);
    r[k] = m - q[k] * d[k];
    dq[k] = FloorDiv(step, d[k]);
    dr[k] = step - dq[k] * d[k];
  }
  for (int64_t y = y0; y <= y1; ++y) {
    int64_t lo = 0, hi = width - 1;
    for (int k = 0; k < 3; ++k) {
      if (flat[k]) {
        if (q[k] < 0) hi = -1;  // a horizontal edge: the whole row is on one side
      } else if (left[k]) {
        lo = std::max(lo, -q[k]);
      } else {
        hi = std::min(hi, q[k]);
      }
      q[k] += dq[k];
      r[k] += dr[k];
      if (r[k] >= d[k]) r[k] -= d[k], ++q[k];
    }
    if (lo <= hi) span(int(y), int(lo), int(hi));
  }
}

// Corners that meet on the model: ids for equal positions, and for equal position and texture coordinate.
void Weld(std::span<const Vector3> positions, std::span<const Vector2> uv, std::vector<int>& posId, std::vector<int>& wedgeId) {
  Vector3 lo(INFINITY), hi(-INFINITY);
  for (const Vector3& p : positions)
    if (Finite(p)) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const float size = lo.x <= hi.x ? glm::length(hi - lo) : 1.0f;
  const double qp = std::max(double(size) * 1e-5, 1e-9), qu = 1e-6;
  KeyIds byPos(positions.size()), byWedge(positions.size());
  posId.resize(positions.size());
  wedgeId.resize(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vector3 p = Finite(positions[i]) ? positions[i] : Vector3(0);
    Key k{{std::llround(p.x / qp), std::llround(p.y / qp), std::llround(p.z / qp), 0, 0}};
    posId[i] = byPos.Id(k);
    k.v[3] = std::llround(uv[i].x / qu);
    k.v[4] = std::llround(uv[i].y / qu);
    wedgeId[i] = byWedge.Id(k);
  }
}

}  // namespace

Vector2 IslandMap::Seam::Map(Vector2 p) const { return origin + Mul(axis, mirror ? Conj(p - a0) : p - a0); }

float IslandMap::Seam::Distance(Vector2 p) const {
  const Vector2 e = a1 - a0;
  const float t = std::clamp(glm::dot(p - a0, e) / glm::dot(e, e), 0.0f, 1.0f);
  return glm::distance(p, a0 + e * t);
}

int IslandMap::IslandOfTriangle(int triangle) const {
  return triangle >= 0 && size_t(triangle) < m_triangleIsland.size() ? m_triangleIsland[size_t(triangle)] : -1;
}

int IslandMap::IslandAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
  return int(m_ids[size_t(y) * size_t(m_width) + size_t(x)]) - 1;
}

std::span<const IslandMap::Seam> IslandMap::SeamsOf(int island) const {
  if (island < 0 || island >= m_islands) return {};
  return std::span<const Seam>(m_seams).subspan(m_seamStart[size_t(island)], m_seamStart[size_t(island) + 1] - m_seamStart[size_t(island)]);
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
    // The texel under the centre when the triangle is too thin to hold a texel centre (if free:
    // a sliver beside another island must not join the two).
    const Vector2 mid = (p[0] + p[1] + p[2]) / 3.0f;
    uint16_t& under = ids[size_t(std::clamp(int(mid.y), 0, height - 1)) * size_t(width) + size_t(std::clamp(int(mid.x), 0, width - 1))];
    if (!under) under = id;
    FillTriangle(p, width, height, [&](int y, int xa, int xb) {
      // Claim the free texels without branches; another island's texels are rare, joined after.
      uint16_t* row = ids + size_t(y) * size_t(width);
      bool shared = false;
      for (int x = xa; x <= xb; ++x) {
        const uint16_t v = row[x];
        shared |= (v != 0) & (v != id);
        row[x] = v ? v : id;
      }
      if (shared)
        for (int x = xa; x <= xb; ++x)
          if (row[x] != id) merged.Join(row[x] - 1, id - 1);
    });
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
  std::vector<uint32_t> ring, next;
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
          if (open[size_t(i)]) ring.push_back(uint32_t(y * width + i));
      }
      for (; x < width; ++x)
        if (open[size_t(x)]) ring.push_back(uint32_t(y * width + x));
    }
  }
  const auto empty = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && !m_ids[size_t(y) * size_t(width) + size_t(x)]; };
  for (int pass = 0; pass < kMargin && !ring.empty(); ++pass) {
    next.clear();
    for (uint32_t t : ring) {
      const int x = int(t % uint32_t(width)), y = int(t / uint32_t(width));
      const uint16_t id = m_ids[t];
      for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        if (empty(x + dx, y + dy)) {
          m_ids[size_t(y + dy) * size_t(width) + size_t(x + dx)] = id;
          next.push_back(uint32_t((y + dy) * width + x + dx));
        }
    }
    ring.swap(next);
  }

  // Seams: edges whose two ends meet on the model but whose texture coordinates differ.
  struct EdgeEnd {
    uint64_t key{0};
    int tri{0};
    uint32_t from{0};  // the corner at the lower position id
    uint32_t to{0};
    uint32_t third{0};
  };
  std::vector<EdgeEnd> ends;
  ends.reserve(tris.size() * 3);
  for (size_t i = 0; i < tris.size(); ++i) {
    const uint32_t* c = &indices[size_t(tris[i]) * 3];
    for (int k = 0; k < 3; ++k) {
      uint32_t a = c[k], b = c[(k + 1) % 3];
      if (posId[a] == posId[b]) continue;
      if (posId[a] > posId[b]) std::swap(a, b);
      ends.push_back({uint64_t(uint32_t(posId[a])) << 32 | uint32_t(posId[b]), tris[i], a, b, c[(k + 2) % 3]});
    }
  }
  // Grouped by key: bucketed by the lower position id (a counting sort), then sorted within each
  // small bucket; a comparison sort of every edge cost more than the rest of the build.
  {
    std::vector<uint32_t> start(positions.size() + 1, 0);
    for (const EdgeEnd& e : ends) ++start[size_t(e.key >> 32) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<EdgeEnd> sorted(ends.size());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (const EdgeEnd& e : ends) sorted[fill[size_t(e.key >> 32)]++] = e;
    for (size_t b = 0; b + 1 < start.size(); ++b)
      std::sort(sorted.begin() + start[b], sorted.begin() + start[b + 1], [](const EdgeEnd& l, const EdgeEnd& r) { return l.key < r.key; });
    ends.swap(sorted);
  }
  const Vector2 texels(sx, sy);
  for (size_t s = 0; s < ends.size();) {
    size_t e = s;
    while (e < ends.size() && ends[e].key == ends[s].key) ++e;
    for (size_t i = s; i < e; ++i)
      for (size_t j = s; j < e; ++j) {
        const EdgeEnd& A = ends[i];
        const EdgeEnd& B = ends[j];
        if (i == j || (wedgeId[A.from] == wedgeId[B.from] && wedgeId[A.to] == wedgeId[B.to])) continue;
        Seam seam;
        seam.island = m_triangleIsland[size_t(A.tri)];
        seam.other = m_triangleIsland[size_t(B.tri)];
        seam.a0 = uv[A.from] * texels;
        seam.a1 = uv[A.to] * texels;
        const Vector2 b0 = uv[B.from] * texels, b1 = uv[B.to] * texels;
        const Vector2 ea = seam.a1 - seam.a0, eb = b1 - b0;
        if (glm::dot(ea, ea) < 1e-12f || glm::dot(eb, eb) < 1e-12f) continue;
        seam.origin = b0;
        seam.scale = glm::length(eb) / glm::length(ea);
        // The far side of the edge maps to the far side of the other edge, so the mapping keeps or
        // mirrors orientation as the two layouts require.
        seam.axis = Div(eb, ea);
        const float sideMapped = Cross(eb, seam.Map(uv[A.third] * texels) - b0);
        const float sideOther = Cross(eb, uv[B.third] * texels - b0);
        if ((sideMapped > 0) == (sideOther > 0)) {
          seam.mirror = true;
          seam.axis = Div(eb, Conj(ea));
        }
        m_seams.push_back(seam);
      }
    s = e;
  }
  std::stable_sort(m_seams.begin(), m_seams.end(), [](const Seam& l, const Seam& r) { return l.island < r.island; });
  m_seamStart.assign(size_t(m_islands) + 1, 0);
  for (const Seam& seam : m_seams) ++m_seamStart[size_t(seam.island) + 1];
  for (size_t i = 1; i < m_seamStart.size(); ++i) m_seamStart[i] += m_seamStart[i - 1];
}

}  // namespace sp
