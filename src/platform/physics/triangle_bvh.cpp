#include "platform/physics/triangle_bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sp {

namespace {

constexpr int kBins = 12;
constexpr uint32_t kMaxLeaf = 8;
constexpr int kMaxDepth = 60;  // the traversal stacks hold 64
constexpr float kInf = std::numeric_limits<float>::infinity();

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

// Entry distance of the ray into the box, or infinity when it misses within [0, tMax].
inline float SlabEnter(const Vector3& bmin, const Vector3& bmax, const Vector3& o, const Vector3& inv, float tMax) {
  const float tx1 = (bmin.x - o.x) * inv.x, tx2 = (bmax.x - o.x) * inv.x;
  const float ty1 = (bmin.y - o.y) * inv.y, ty2 = (bmax.y - o.y) * inv.y;
  const float tz1 = (bmin.z - o.z) * inv.z, tz2 = (bmax.z - o.z) * inv.z;
  const float tnear = std::max(std::max(std::min(tx1, tx2), std::min(ty1, ty2)), std::max(std::min(tz1, tz2), 0.0f));
  const float tfar = std::min(std::min(std::max(tx1, tx2), std::max(ty1, ty2)), std::min(std::max(tz1, tz2), tMax));
  return tnear <= tfar ? tnear : kInf;
}

inline float BoxDistance2(const Vector3& bmin, const Vector3& bmax, const Vector3& p) {
  const Vector3 d = glm::max(glm::max(bmin - p, p - bmax), Vector3(0));
  return glm::dot(d, d);
}

// Closest point on triangle (a, a+e1, a+e2) to p, as barycentric weights of the second and third corner.
void ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 e1, Vector3 e2, float& u, float& v) {
  const Vector3 ap = p - a;
  const float d1 = glm::dot(e1, ap), d2 = glm::dot(e2, ap);
  if (d1 <= 0 && d2 <= 0) { u = 0; v = 0; return; }
  const Vector3 bp = ap - e1;
  const float d3 = glm::dot(e1, bp), d4 = glm::dot(e2, bp);
  if (d3 >= 0 && d4 <= d3) { u = 1; v = 0; return; }
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) { u = d1 / (d1 - d3); v = 0; return; }
  const Vector3 cp = ap - e2;
  const float d5 = glm::dot(e1, cp), d6 = glm::dot(e2, cp);
  if (d6 >= 0 && d5 <= d6) { u = 0; v = 1; return; }
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) { u = 0; v = d2 / (d2 - d6); return; }
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    u = 1 - w;
    v = w;
    return;
  }
  const float denom = 1 / (va + vb + vc);
  u = vb * denom;
  v = vc * denom;
}

}  // namespace

void TriangleBvh::Clear() {
  m_nodes.clear();
  m_tris.clear();
  m_triangle.clear();
  m_corners.clear();
  m_vertexCount = 0;
}

void TriangleBvh::UpdateTri(size_t slot, std::span<const Vector3> positions) {
  const Vector3 a = positions[m_corners[slot * 3]];
  m_tris[slot].v0 = a;
  m_tris[slot].e1 = positions[m_corners[slot * 3 + 1]] - a;
  m_tris[slot].e2 = positions[m_corners[slot * 3 + 2]] - a;
}

void TriangleBvh::Build(std::span<const Vector3> positions, std::span<const uint32_t> indices) {
  Clear();
  m_vertexCount = positions.size();
  const size_t count = indices.size() / 3;
  m_tris.reserve(count);
  m_triangle.reserve(count);
  m_corners.reserve(count * 3);
  for (size_t t = 0; t < count; ++t) {
    const uint32_t i0 = indices[t * 3], i1 = indices[t * 3 + 1], i2 = indices[t * 3 + 2];
    if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size()) continue;
    const Vector3 a = positions[i0], b = positions[i1], c = positions[i2];
    if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
    if (glm::dot(glm::cross(b - a, c - a), glm::cross(b - a, c - a)) == 0) continue;
    m_tris.push_back({a, b - a, c - a});
    m_triangle.push_back(uint32_t(t));
    m_corners.insert(m_corners.end(), {i0, i1, i2});
  }
  if (m_tris.empty()) return;

  std::vector<Vector3> centroids(m_tris.size());
  for (size_t i = 0; i < m_tris.size(); ++i) centroids[i] = m_tris[i].v0 + (m_tris[i].e1 + m_tris[i].e2) * (1.0f / 3);
  m_nodes.reserve(m_tris.size() * 2);
  m_nodes.push_back({Vector3(0), 0, Vector3(0), uint32_t(m_tris.size())});
  Subdivide(0, centroids);
}

void TriangleBvh::Subdivide(uint32_t root, std::vector<Vector3>& centroids) {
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
      const Tri& t = m_tris[i];
      bounds.Grow(t.v0);
      bounds.Grow(t.v0 + t.e1);
      bounds.Grow(t.v0 + t.e2);
      cbounds.Grow(centroids[i]);
    }
    node.bmin = bounds.lo;
    node.bmax = bounds.hi;
    if (n <= 2 || item.depth >= kMaxDepth) continue;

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
        const int b = std::min(kBins - 1, int((centroids[i][axis] - lo) * scale));
        const Tri& t = m_tris[i];
        bins[b].Grow(t.v0);
        bins[b].Grow(t.v0 + t.e1);
        bins[b].Grow(t.v0 + t.e2);
        ++counts[b];
      }
      float leftArea[kBins - 1];
      uint32_t leftCount[kBins - 1];
      Box acc;
      uint32_t sum = 0;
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
        const float cost = leftArea[b - 1] * float(leftCount[b - 1]) + acc.Area() * float(sum);
        if (leftCount[b - 1] > 0 && sum > 0 && cost < bestCost) {
          bestCost = cost;
          bestAxis = axis;
          bestSplit = b;
        }
      }
    }
    if (bestAxis < 0) continue;  // every centroid in one spot: a leaf however large
    const float leafCost = bounds.Area() * float(n);
    if (bestCost >= leafCost && n <= kMaxLeaf) continue;

    const float lo = cbounds.lo[bestAxis], scale = kBins / (cbounds.hi[bestAxis] - lo);
    uint32_t i = first, j = first + n;
    while (i < j) {
      const int b = std::min(kBins - 1, int((centroids[i][bestAxis] - lo) * scale));
      if (b < bestSplit) {
        ++i;
      } else {
        --j;
        std::swap(m_tris[i], m_tris[j]);
        std::swap(centroids[i], centroids[j]);
        std::swap(m_triangle[i], m_triangle[j]);
        for (int k = 0; k < 3; ++k) std::swap(m_corners[i * 3 + k], m_corners[j * 3 + k]);
      }
    }
    const uint32_t leftN = i - first;
    if (leftN == 0 || leftN == n) continue;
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

void TriangleBvh::Refit(std::span<const Vector3> positions) {
  if (positions.size() != m_vertexCount || m_nodes.empty()) return;
  for (size_t i = 0; i < m_tris.size(); ++i) UpdateTri(i, positions);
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
}

bool TriangleBvh::Raycast(Vector3 o, Vector3 d, float maxDistance, Hit& hit) const {
  if (m_nodes.empty()) return false;
  const Vector3 inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
  float best = maxDistance;
  uint32_t bestSlot = UINT32_MAX;
  float bestU = 0, bestV = 0;
  if (SlabEnter(m_nodes[0].bmin, m_nodes[0].bmax, o, inv, best) == kInf) return false;

  uint32_t stack[64];
  int top = 0;
  uint32_t current = 0;
  for (;;) {
    const Node& node = m_nodes[current];
    if (node.count > 0) {
      for (uint32_t i = node.first, end = node.first + node.count; i < end; ++i) {
        const Tri& t = m_tris[i];
        const Vector3 p = glm::cross(d, t.e2);
        const float det = glm::dot(t.e1, p);
        if (det == 0) continue;
        const float invDet = 1.0f / det;
        const Vector3 s = o - t.v0;
        const float u = glm::dot(s, p) * invDet;
        if (u < 0 || u > 1) continue;
        const Vector3 q = glm::cross(s, t.e1);
        const float v = glm::dot(d, q) * invDet;
        if (v < 0 || u + v > 1) continue;
        const float dist = glm::dot(t.e2, q) * invDet;
        if (dist >= 0 && dist < best) {
          best = dist;
          bestSlot = i;
          bestU = u;
          bestV = v;
        }
      }
      if (top == 0) break;
      current = stack[--top];
      continue;
    }
    const uint32_t l = node.first, r = node.first + 1;
    const float tl = SlabEnter(m_nodes[l].bmin, m_nodes[l].bmax, o, inv, best);
    const float tr = SlabEnter(m_nodes[r].bmin, m_nodes[r].bmax, o, inv, best);
    if (tl == kInf && tr == kInf) {
      if (top == 0) break;
      current = stack[--top];
    } else if (tr == kInf) {
      current = l;
    } else if (tl == kInf) {
      current = r;
    } else {
      // Nearer child first; the other waits and is skipped if a closer hit turns up.
      current = tl <= tr ? l : r;
      stack[top++] = tl <= tr ? r : l;
    }
  }
  if (bestSlot == UINT32_MAX) return false;
  hit.distance = best;
  hit.u = bestU;
  hit.v = bestV;
  hit.triangle = int(m_triangle[bestSlot]);
  return true;
}

bool TriangleBvh::ClosestPoint(Vector3 p, Hit& hit, Vector3& point) const {
  if (m_nodes.empty() || !Finite(p)) return false;
  float best2 = kInf;
  uint32_t bestSlot = UINT32_MAX;
  float bestU = 0, bestV = 0;
  uint32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = m_nodes[stack[--top]];
    if (BoxDistance2(node.bmin, node.bmax, p) >= best2) continue;
    if (node.count > 0) {
      for (uint32_t i = node.first; i < node.first + node.count; ++i) {
        const Tri& t = m_tris[i];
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
  hit.distance = std::sqrt(best2);
  hit.u = bestU;
  hit.v = bestV;
  hit.triangle = int(m_triangle[bestSlot]);
  return true;
}

}  // namespace sp
