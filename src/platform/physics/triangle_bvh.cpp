/*
 * Answers ray and nearest-point queries on a triangle mesh by skipping boxes of triangles that
 * cannot beat the best hit so far. Build filters the triangles, Subdivide splits them into a
 * binary tree, and Collapse derives wide nodes and packets from it, which UpdateWide fills with
 * numbers. Raycast reads the wide copy and ClosestPoint the binary tree, so both must describe the
 * same pose; Refit therefore updates the binary boxes first and the wide copy after. Leaves and
 * packets refer to tree slots, and m_triangle turns a slot back into the caller's triangle number.
 */
#include "platform/physics/triangle_bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sp {

namespace {

// Twelve bins per axis give eleven places to split.
constexpr int kBins = 12;
// Above this size the cost comparison no longer keeps a node whole; only the depth limit or
// centroids that cannot be separated do.
constexpr uint32_t kMaxLeaf = 8;
constexpr float kTraversalCost = 1.0f;  // relative to testing one packet of four triangles

// Triangles are tested in packets of four, so that is what a leaf costs.
inline float Packets(uint32_t n) { return float((n + 3) / 4); }
constexpr int kMaxDepth = 60;  // the traversal stacks hold 64
constexpr float kInf = std::numeric_limits<float>::infinity();

// Starts inside out, so the first Grow sets both corners and growing by an empty box changes
// nothing. Area is half the surface, 11 for a 1 by 2 by 3 box, which is enough because costs are
// only compared with each other.
struct Box {
  Vector3 lo{kInf};
  Vector3 hi{-kInf};
  void Grow(Vector3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  void Grow(const Box& b) {
    lo = glm::min(lo, b.lo);
    hi = glm::max(hi, b.hi);
  }
  float Area() const {
    const Vector3 e = hi - lo;
    return e.x < 0 ? 0 : e.x * e.y + e.y * e.z + e.z * e.x;
  }
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The cross product has zero length when the edges are parallel or one of them is zero, which
// means the triangle has no area.
bool Usable(Vector3 a, Vector3 e1, Vector3 e2) {
  const Vector3 n = glm::cross(e1, e2);
  return Finite(a) && Finite(e1) && Finite(e2) && glm::dot(n, n) > 0;
}

// One bit per lane that is set (all ones) in a comparison result.
template <class M>
inline int LaneBits(M m) {
#if defined(__SSE__)
  typedef float F4 __attribute__((vector_size(16)));
  // movmskps gathers the sign bits, and a lane of all ones has its sign bit set. Lanes 0 and 2
  // give 1 + 4 = 5.
  return __builtin_ia32_movmskps(reinterpret_cast<F4>(m));
#else
  return (m[0] ? 1 : 0) | (m[1] ? 2 : 0) | (m[2] ? 4 : 0) | (m[3] ? 8 : 0);
#endif
}

// Squared distance, 0 for a point inside. For a box from 0 to 1 on each axis and p at (3, 0.5,
// 0.5), d is (2, 0, 0) and the result is 4.
inline float BoxDistance2(const Vector3& bmin, const Vector3& bmax, const Vector3& p) {
  const Vector3 d = glm::max(glm::max(bmin - p, p - bmax), Vector3(0));
  return glm::dot(d, d);
}

// Closest point on triangle (a, a+e1, a+e2) to p, as barycentric weights of the second and third corner.
void ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 e1, Vector3 e2, float& u, float& v) {
  // Tries corner a, corner b, edge ab, corner c, edge ac and edge bc in turn, and takes the inside
  // if none matches. The divisors are the squared lengths of the edges and of the cross product,
  // so the triangle must have area; ClosestPoint checks that before calling.
  const Vector3 ap = p - a;
  const float d1 = glm::dot(e1, ap), d2 = glm::dot(e2, ap);
  if (d1 <= 0 && d2 <= 0) { u = 0; v = 0; return; }
  const Vector3 bp = ap - e1;
  const float d3 = glm::dot(e1, bp), d4 = glm::dot(e2, bp);
  if (d3 >= 0 && d4 <= d3) { u = 1; v = 0; return; }
  const float vc = d1 * d4 - d3 * d2;
  // Edge ab. With a at the origin, unit edges along x and y, and p at (0.5, -1, 0), d1 is 0.5 and
  // d3 is -0.5, so u is 0.5.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) { u = d1 / (d1 - d3); v = 0; return; }
  const Vector3 cp = ap - e2;
  const float d5 = glm::dot(e1, cp), d6 = glm::dot(e2, cp);
  if (d6 >= 0 && d5 <= d6) { u = 0; v = 1; return; }
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) { u = 0; v = d2 / (d2 - d6); return; }
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    // w runs along the edge from the second corner to the third. In the same triangle p at (1, 1,
    // 0) makes both differences 1, so u and v are 0.5.
    const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    u = 1 - w;
    v = w;
    return;
  }
  // Inside, va, vb and vc are in proportion to the three corner weights. For p at (0.25, 0.25, 1)
  // they are 0.5, 0.25 and 0.25.
  const float denom = 1 / (va + vb + vc);
  u = vb * denom;
  v = vc * denom;
}

}  // namespace

// Only order is rearranged during the build; boxes and centroids stay indexed by the triangle's
// slot before sorting, so they are always reached through order.
struct TriangleBvh::BuildItems {
  std::vector<uint32_t> order{};
  std::vector<Box> boxes{};
  std::vector<Vector3> centroids{};
};

void TriangleBvh::Clear() {
  m_nodes.clear();
  m_wide.clear();
  m_wideSource.clear();
  m_packets.clear();
  m_packetSlot.clear();
  m_tris.clear();
  m_triangle.clear();
  m_corners.clear();
  m_vertexCount = 0;
  m_usable = 0;
}

// Reads positions without a range check, relying on Build having dropped bad indices and on Refit
// accepting only the same vertex count.
void TriangleBvh::UpdateTri(size_t slot, std::span<const Vector3> positions) {
  const Vector3 a = positions[m_corners[slot * 3]];
  m_tris[slot].v0 = a;
  m_tris[slot].e1 = positions[m_corners[slot * 3 + 1]] - a;
  m_tris[slot].e2 = positions[m_corners[slot * 3 + 2]] - a;
}

void TriangleBvh::Build(std::span<const Vector3> positions, std::span<const uint32_t> indices) {
  Clear();
  m_vertexCount = positions.size();
  // One or two leftover indices at the end are ignored.
  const size_t count = indices.size() / 3;
  m_tris.reserve(count);
  m_triangle.reserve(count);
  m_corners.reserve(count * 3);
  for (size_t t = 0; t < count; ++t) {
    const uint32_t i0 = indices[t * 3], i1 = indices[t * 3 + 1], i2 = indices[t * 3 + 2];
    if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size()) continue;
    const Vector3 a = positions[i0], b = positions[i1], c = positions[i2];
    m_usable += Usable(a, b - a, c - a) ? 1 : 0;
    m_tris.push_back({a, b - a, c - a});
    // Dropped triangles make slots and the caller's numbers drift apart: with triangle 1 left out,
    // slot 1 holds triangle 2.
    m_triangle.push_back(uint32_t(t));
    m_corners.insert(m_corners.end(), {i0, i1, i2});
  }
  if (m_tris.empty()) return;

  // The build sorts a list of triangle numbers; the triangles follow in that order at the end.
  BuildItems items;
  items.order.resize(m_tris.size());
  items.boxes.resize(m_tris.size());
  items.centroids.resize(m_tris.size());
  for (size_t i = 0; i < m_tris.size(); ++i) {
    const Tri& t = m_tris[i];
    items.order[i] = uint32_t(i);
    // Corners that are not numbers take no part in the boxes; a triangle without any sits at the origin.
    Box& box = items.boxes[i];
    for (const Vector3 corner : {t.v0, t.v0 + t.e1, t.v0 + t.e2})
      if (Finite(corner)) box.Grow(corner);
    // A box that never grew would have a centroid of infinity minus infinity, which is not a
    // number and could not be turned into a bin.
    if (box.lo.x > box.hi.x) box.lo = box.hi = Vector3(0);
    items.centroids[i] = (box.lo + box.hi) * 0.5f;
  }
  m_nodes.reserve(m_tris.size() / 2);
  // The root starts as a leaf over all slots, and Subdivide opens it from there.
  m_nodes.push_back({Vector3(0), 0, Vector3(0), uint32_t(m_tris.size())});
  Subdivide(0, items);

  std::vector<Tri> tris(m_tris.size());
  std::vector<uint32_t> triangle(m_tris.size()), corners(m_corners.size());
  // Leaves name ranges of order. Once the triangles are moved into that order, the same ranges
  // index m_tris directly.
  for (size_t i = 0; i < items.order.size(); ++i) {
    const uint32_t from = items.order[i];
    tris[i] = m_tris[from];
    triangle[i] = m_triangle[from];
    for (int k = 0; k < 3; ++k) corners[i * 3 + size_t(k)] = m_corners[size_t(from) * 3 + size_t(k)];
  }
  m_tris = std::move(tris);
  m_triangle = std::move(triangle);
  m_corners = std::move(corners);
  Collapse();
}

// Every node is created as a leaf, and each continue below leaves it one. A split only swaps
// entries of order within the node's own range, so the ranges of other nodes stay intact.
void TriangleBvh::Subdivide(uint32_t root, BuildItems& items) {
  auto& order = items.order;
  const auto& boxes = items.boxes;
  const auto& centroids = items.centroids;
  struct Item {
    uint32_t node;
    int depth;
  };
  std::vector<Item> work{{root, 0}};
  while (!work.empty()) {
    const Item item = work.back();
    work.pop_back();
    Node& node = m_nodes[item.node];
    const uint32_t first = node.first, n = node.count;

    Box bounds, cbounds;
    for (uint32_t i = first; i < first + n; ++i) {
      bounds.Grow(boxes[order[i]]);
      cbounds.Grow(centroids[order[i]]);
    }
    node.bmin = bounds.lo;
    node.bmax = bounds.hi;
    // Four triangles already fit one packet, so splitting them would save no triangle test.
    if (n <= 4 || item.depth >= kMaxDepth) continue;

    // Binned surface area heuristic over the centroids.
    int bestAxis = -1, bestSplit = 0;
    float bestCost = kInf;
    for (int axis = 0; axis < 3; ++axis) {
      const float lo = cbounds.lo[axis], extent = cbounds.hi[axis] - lo;
      if (!(extent > 0)) continue;
      Box bins[kBins];
      uint32_t counts[kBins] = {};
      const float scale = kBins / extent;
      for (uint32_t i = first; i < first + n; ++i) {
        const uint32_t t = order[i];
        // The highest centroid comes out at about 12 and is pulled back into the last bin, 11.
        const int b = std::min(kBins - 1, int((centroids[t][axis] - lo) * scale));
        bins[b].Grow(boxes[t]);
        ++counts[b];
      }
      float leftArea[kBins - 1];
      uint32_t leftCount[kBins - 1];
      Box acc;
      uint32_t sum = 0;
      // This sweep records the area and count of bins 0 to b; the one below grows the right side
      // from the other end. Together they price every split without going over the triangles
      // again. Split b puts the bins below b on the left.
      for (int b = 0; b < kBins - 1; ++b) {
        acc.Grow(bins[b]);
        sum += counts[b];
        leftArea[b] = acc.Area();
        leftCount[b] = sum;
      }
      acc = Box{};
      sum = 0;
      for (int b = kBins - 1; b > 0; --b) {
        acc.Grow(bins[b]);
        sum += counts[b];
        const float cost = leftArea[b - 1] * Packets(leftCount[b - 1]) + acc.Area() * Packets(sum);
        if (leftCount[b - 1] > 0 && sum > 0 && cost < bestCost) {
          bestCost = cost;
          bestAxis = axis;
          bestSplit = b;
        }
      }
    }
    if (bestAxis < 0) continue;  // every centroid in one spot: a leaf however large
    // Costs here are not divided by the node's area, so the traversal cost is multiplied by it
    // instead. Eight triangles cost 2 areas as a leaf; two groups of four with half the area each
    // cost 0.5 + 0.5 + 1 = 2, so the node stays a leaf.
    const float leafCost = bounds.Area() * Packets(n);
    if (bestCost + kTraversalCost * bounds.Area() >= leafCost && n <= kMaxLeaf) continue;

    // Must be the same bin formula as in the counting above, or triangles could fall on the other
    // side of the chosen split.
    const float lo = cbounds.lo[bestAxis], scale = kBins / (cbounds.hi[bestAxis] - lo);
    uint32_t i = first, j = first + n;
    while (i < j) {
      const int b = std::min(kBins - 1, int((centroids[order[i]][bestAxis] - lo) * scale));
      if (b < bestSplit) {
        ++i;
      } else {
        --j;
        std::swap(order[i], order[j]);
      }
    }
    const uint32_t leftN = i - first;
    if (leftN == 0 || leftN == n) continue;
    // The children sit side by side because a node stores only the left index. Appending them also
    // keeps them behind their parent, as Refit's backward pass needs.
    const uint32_t left = uint32_t(m_nodes.size());
    m_nodes.push_back({Vector3(0), first, Vector3(0), leftN});
    m_nodes.push_back({Vector3(0), first + leftN, Vector3(0), n - leftN});
    Node& parent = m_nodes[item.node];  // push_back may have moved it
    parent.first = left;
    parent.count = 0;
    work.push_back({left + 1, item.depth + 1});
    work.push_back({left, item.depth + 1});
  }
}

// Another vertex count or a tree without nodes changes nothing and still gives true. After false
// only m_tris has moved while boxes and packets show the old pose, so Build must follow before the
// next query.
bool TriangleBvh::Refit(std::span<const Vector3> positions) {
  if (positions.size() != m_vertexCount || m_nodes.empty()) return true;
  int usable = 0;
  for (size_t i = 0; i < m_tris.size(); ++i) {
    UpdateTri(i, positions);
    usable += Usable(m_tris[i].v0, m_tris[i].e1, m_tris[i].e2) ? 1 : 0;
  }
  // Boxes refitted around triangles that were collapsed at the build overlap badly.
  if (usable > m_usable) return false;
  // From here empty() answers for this pose, and the next Refit compares against its count.
  m_usable = usable;
  // Children always come after their parent, so one backward pass fixes every box.
  for (size_t k = m_nodes.size(); k-- > 0;) {
    Node& node = m_nodes[k];
    Box b;
    if (node.count > 0) {
      for (uint32_t i = node.first; i < node.first + node.count; ++i) {
        const Tri& t = m_tris[i];
        b.Grow(t.v0);
        b.Grow(t.v0 + t.e1);
        b.Grow(t.v0 + t.e2);
      }
    } else {
      b.Grow(m_nodes[node.first].bmin);
      b.Grow(m_nodes[node.first].bmax);
      b.Grow(m_nodes[node.first + 1].bmin);
      b.Grow(m_nodes[node.first + 1].bmax);
    }
    node.bmin = b.lo;
    node.bmax = b.hi;
  }
  UpdateWide();
  return true;
}

// Packets cover consecutive slots, and the last one is padded. Five triangles from slot 8 give two
// packets, with lanes 8, 9, 10, 11 and then 12 and three unused.
uint32_t TriangleBvh::AddPackets(uint32_t first, uint32_t count) {
  const uint32_t start = uint32_t(m_packets.size());
  for (uint32_t i = 0; i < count; i += 4) {
    m_packets.push_back({});
    for (uint32_t k = 0; k < 4; ++k) m_packetSlot.push_back(i + k < count ? first + i + k : UINT32_MAX);
  }
  return start;
}

void TriangleBvh::Collapse() {
  m_wide.clear();
  m_wideSource.clear();
  m_packets.clear();
  m_packetSlot.clear();
  if (m_nodes.empty()) return;
  // Each wide node takes a binary node's children and keeps opening the largest inner one
  // until it has four.
  struct Item {
    uint32_t binary;
    uint32_t wide;
  };
  std::vector<Item> work{{0, 0}};
  m_wide.push_back({});
  // Holds four entries per wide node and has to grow together with m_wide.
  m_wideSource.assign(4, UINT32_MAX);
  while (!work.empty()) {
    const Item item = work.back();
    work.pop_back();
    uint32_t kids[4];
    int n = 0;
    const Node& top = m_nodes[item.binary];
    // Only the root can be a leaf here, since just inner nodes are queued. It then becomes the
    // single child of wide node 0.
    if (top.count > 0) {
      kids[n++] = item.binary;
    } else {
      kids[n++] = top.first;
      kids[n++] = top.first + 1;
      while (n < 4) {
        int open = -1;
        // Starts below zero so that a box with area 0 can still be opened.
        float area = -1;
        for (int k = 0; k < n; ++k) {
          const Node& c = m_nodes[kids[k]];
          if (c.count > 0) continue;
          const Vector3 e = c.bmax - c.bmin;
          const float a = e.x * e.y + e.y * e.z + e.z * e.x;
          if (a > area) area = a, open = k;
        }
        if (open < 0) break;
        const uint32_t opened = kids[open];
        // The left child takes the opened node's place and the right one goes to the end, so each
        // opening adds one child.
        kids[open] = m_nodes[opened].first;
        kids[n++] = m_nodes[opened].first + 1;
      }
    }
    for (int k = 0; k < 4; ++k) {
      Wide& w = m_wide[item.wide];
      if (k >= n) {
        w.child[k] = UINT32_MAX;
        w.count[k] = 0;
        continue;
      }
      m_wideSource[size_t(item.wide) * 4 + size_t(k)] = kids[k];
      const Node& c = m_nodes[kids[k]];
      if (c.count > 0) {
        const uint32_t first = AddPackets(c.first, c.count);
        m_wide[item.wide].child[k] = first;
        m_wide[item.wide].count[k] = (c.count + 3) / 4;
      } else {
        const uint32_t index = uint32_t(m_wide.size());
        m_wide.push_back({});
        m_wideSource.resize(m_wideSource.size() + 4, UINT32_MAX);
        // Looked up again instead of using w, because push_back may have moved the wide nodes.
        m_wide[item.wide].child[k] = index;
        m_wide[item.wide].count[k] = 0;
        work.push_back({kids[k], index});
      }
    }
  }
  UpdateWide();
}

// Rearranges boxes and triangles so that each F4 holds one coordinate of four of them. It copies
// from m_nodes and m_tris, so those must be final for the pose; the links between nodes, packets
// and slots are left as Collapse made them.
void TriangleBvh::UpdateWide() {
  for (size_t i = 0; i < m_wide.size(); ++i) {
    Wide& w = m_wide[i];
    for (int k = 0; k < 4; ++k) {
      const uint32_t src = m_wideSource[i * 4 + size_t(k)];
      const Vector3 lo = src == UINT32_MAX ? Vector3(kInf) : m_nodes[src].bmin;
      const Vector3 hi = src == UINT32_MAX ? Vector3(-kInf) : m_nodes[src].bmax;
      for (int a = 0; a < 3; ++a) {
        w.lo[a][k] = lo[a];
        w.hi[a][k] = hi[a];
      }
    }
  }
  for (size_t p = 0; p < m_packets.size(); ++p) {
    Packet& packet = m_packets[p];
    for (int k = 0; k < 4; ++k) {
      const uint32_t slot = m_packetSlot[p * 4 + size_t(k)];
      const Tri t = slot == UINT32_MAX ? Tri{} : m_tris[slot];
      for (int a = 0; a < 3; ++a) {
        packet.v0[a][k] = t.v0[a];
        packet.e1[a][k] = t.e1[a];
        packet.e2[a][k] = t.e2[a];
      }
    }
  }
}

bool TriangleBvh::Raycast(Vector3 o, Vector3 d, float maxDistance, Hit& hit) const {
  if (m_wide.empty() || empty()) return false;
  using F4 = TriangleBvh::F4;
  // A tiny stand-in for a zero direction component keeps 0 * infinity out of the box tests.
  Vector3 inv;
  for (int a = 0; a < 3; ++a) inv[a] = 1.0f / (std::abs(d[a]) > 1e-20f ? d[a] : std::copysign(1e-20f, d[a]));
  const F4 ox = F4{} + o.x, oy = F4{} + o.y, oz = F4{} + o.z;
  const F4 dx = F4{} + d.x, dy = F4{} + d.y, dz = F4{} + d.z;
  const F4 ix = F4{} + inv.x, iy = F4{} + inv.y, iz = F4{} + inv.z;
  const F4 zero = F4{};
  // Starting at the limit makes maxDistance act like a hit already found: a triangle must be
  // strictly nearer to count.
  float best = maxDistance;
  uint32_t bestSlot = UINT32_MAX, bestLane = 0;
  float bestU = 0, bestV = 0;

  struct Pending {
    uint32_t index;
    uint32_t packets;  // 0: a wide node
    float enter;       // where the ray enters its box
  };
  // Taking a wide node off puts at most four entries back, a gain of three. With no more than 60
  // levels of inner nodes, that is at most 1 + 3 * 60 = 181 entries.
  Pending stack[256];
  int top = 0;
  // The root goes in without a box test; the boxes of its children are tested when it is taken.
  stack[top++] = {0, 0, 0};
  while (top > 0) {
    const Pending item = stack[--top];
    // Boxes that start beyond the nearest hit so far hold nothing nearer.
    if (item.enter > best) continue;
    if (item.packets > 0) {
      for (uint32_t p = item.index; p < item.index + item.packets; ++p) {
        const Packet& t = m_packets[p];
        // Four triangles at once, Moller-Trumbore.
        const F4 px = dy * t.e2[2] - dz * t.e2[1], py = dz * t.e2[0] - dx * t.e2[2], pz = dx * t.e2[1] - dy * t.e2[0];
        const F4 det = t.e1[0] * px + t.e1[1] * py + t.e1[2] * pz;
        // The sign of det is not checked, so both sides of a triangle are hit. A det of 0, from a
        // parallel ray or an unused lane, makes u and v infinite or not a number, and the
        // comparisons below reject the lane.
        const F4 invDet = 1.0f / det;
        const F4 sx = ox - t.v0[0], sy = oy - t.v0[1], sz = oz - t.v0[2];
        const F4 u = (sx * px + sy * py + sz * pz) * invDet;
        const F4 qx = sy * t.e1[2] - sz * t.e1[1], qy = sz * t.e1[0] - sx * t.e1[2], qz = sx * t.e1[1] - sy * t.e1[0];
        const F4 v = (dx * qx + dy * qy + dz * qz) * invDet;
        const F4 dist = (t.e2[0] * qx + t.e2[1] * qy + t.e2[2] * qz) * invDet;
        const auto ok = (u >= zero) & (v >= zero) & (u + v <= 1.0f) & (dist >= zero) & (dist < best);
        for (int bits = LaneBits(ok); bits; bits &= bits - 1) {
          const int k = __builtin_ctz(bits);
          // The mask was made with the best distance from before this packet, so lanes must also
          // be compared with each other.
          if (dist[k] < best) {
            best = dist[k];
            bestSlot = p;
            bestLane = uint32_t(k);
            bestU = u[k];
            bestV = v[k];
          }
        }
      }
      continue;
    }
    const Wide& w = m_wide[item.index];
    const F4 x0 = (w.lo[0] - ox) * ix, x1 = (w.hi[0] - ox) * ix;
    const F4 y0 = (w.lo[1] - oy) * iy, y1 = (w.hi[1] - oy) * iy;
    const F4 z0 = (w.lo[2] - oz) * iz, z1 = (w.hi[2] - oz) * iz;
    const F4 nx = x0 < x1 ? x0 : x1, fx = x0 < x1 ? x1 : x0;
    const F4 ny = y0 < y1 ? y0 : y1, fy = y0 < y1 ? y1 : y0;
    const F4 nz = z0 < z1 ? z0 : z1, fz = z0 < z1 ? z1 : z0;
    // The ray is inside the box from the last entry to the first exit over the three axes.
    // Clamping to 0 and to the best distance drops boxes behind the origin or beyond the nearest
    // hit.
    F4 tnear = nx > ny ? nx : ny;
    tnear = tnear > nz ? tnear : nz;
    tnear = tnear > zero ? tnear : zero;
    F4 tfar = fx < fy ? fx : fy;
    tfar = tfar < fz ? tfar : fz;
    const F4 limit = F4{} + best;
    tfar = tfar < limit ? tfar : limit;
    const auto inside = tnear <= tfar;
    // Push the boxes hit, farthest first, so the nearest is taken next.
    const int base = top;
    for (int bits = LaneBits(inside); bits; bits &= bits - 1) {
      const int k = __builtin_ctz(bits);
      // The test above sorts each pair of planes, which turns the inside-out box of an empty slot
      // into an endless one. It can therefore pass as hit, and only this check keeps it off the
      // stack.
      if (w.child[k] == UINT32_MAX) continue;  // an empty slot
      const float enter = tnear[k];
      // Insertion sort among the entries of this node. Entry distances 2, 5 and 3 arriving in that
      // order end up as 5, 3, 2, with 2 on top.
      int at = top++;
      while (at > base && stack[at - 1].enter < enter) {
        stack[at] = stack[at - 1];
        --at;
      }
      stack[at] = {w.child[k], w.count[k], enter};
    }
  }
  if (bestSlot == UINT32_MAX) return false;
  const Packet& t = m_packets[bestSlot];
  const Vector3 e1(t.e1[0][bestLane], t.e1[1][bestLane], t.e1[2][bestLane]);
  const Vector3 e2(t.e2[0][bestLane], t.e2[1][bestLane], t.e2[2][bestLane]);
  hit.distance = best;
  hit.u = bestU;
  hit.v = bestV;
  // Goes from packet lane to tree slot to the caller's triangle number.
  hit.triangle = int(m_triangle[m_packetSlot[size_t(bestSlot) * 4 + bestLane]]);
  hit.face = glm::cross(e1, e2);
  return true;
}

bool TriangleBvh::ClosestPoint(Vector3 p, Hit& hit, Vector3& point) const {
  // A p that is not finite would make the distance comparisons meaningless.
  if (m_nodes.empty() || empty() || !Finite(p)) return false;
  float best2 = kInf;
  uint32_t bestSlot = UINT32_MAX;
  float bestU = 0, bestV = 0;
  // Each inner node taken off puts two back, a gain of one per level, so a depth of 60 needs at
  // most 61 entries.
  uint32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = m_nodes[stack[--top]];
    // Tested when taken off rather than when pushed, because the best distance may have shrunk in
    // between.
    if (BoxDistance2(node.bmin, node.bmax, p) >= best2) continue;
    if (node.count > 0) {
      for (uint32_t i = node.first; i < node.first + node.count; ++i) {
        const Tri& t = m_tris[i];
        if (!Usable(t.v0, t.e1, t.e2)) continue;  // collapsed in this pose
        float u = 0, v = 0;
        ClosestOnTriangle(p, t.v0, t.e1, t.e2, u, v);
        const Vector3 q = t.v0 + t.e1 * u + t.e2 * v;
        const float d2 = glm::dot(q - p, q - p);
        if (d2 < best2) {
          best2 = d2;
          bestSlot = i;
          bestU = u;
          bestV = v;
        }
      }
      continue;
    }
    const uint32_t l = node.first, r = node.first + 1;
    const float dl = BoxDistance2(m_nodes[l].bmin, m_nodes[l].bmax, p);
    const float dr = BoxDistance2(m_nodes[r].bmin, m_nodes[r].bmax, p);
    // The nearer box goes on top so it is searched first.
    if (dl <= dr) {
      stack[top++] = r;
      stack[top++] = l;
    } else {
      stack[top++] = l;
      stack[top++] = r;
    }
  }
  if (bestSlot == UINT32_MAX) return false;
  const Tri& t = m_tris[bestSlot];
  point = t.v0 + t.e1 * bestU + t.e2 * bestV;
  // The search compares squared distances, so one square root at the end is enough.
  hit.distance = std::sqrt(best2);
  hit.u = bestU;
  hit.v = bestV;
  hit.triangle = int(m_triangle[bestSlot]);
  hit.face = glm::cross(t.e1, t.e2);
  return true;
}

}  // namespace sp
