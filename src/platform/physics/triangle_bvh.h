#pragma once
// A bounding volume hierarchy over one mesh's triangles, in the mesh's own space: ray casts
// (double-sided, nearest hit) and nearest-surface-point queries. A skinned pose keeps the
// topology and only moves the vertices, so Refit updates the boxes without rebuilding.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace sp {

class TriangleBvh {
 public:
  struct Hit {
    float distance{0};  // along the ray, in units of the ray direction's length
    float u{0};         // barycentric weight of the triangle's second vertex
    float v{0};         // ... and of its third; the first has 1 - u - v
    int triangle{-1};   // index into the triangle list given to Build
  };

  // Triangles with an index out of range, a non-finite corner or no area are left out.
  void Build(std::span<const Vector3> positions, std::span<const uint32_t> indices);
  void Refit(std::span<const Vector3> positions);  // same vertex count as Build; else ignored
  void Clear();

  bool empty() const { return m_tris.empty(); }
  int triangleCount() const { return int(m_tris.size()); }  // usable ones
  Vector3 boundsMin() const { return m_nodes.empty() ? Vector3(0) : m_nodes[0].bmin; }
  Vector3 boundsMax() const { return m_nodes.empty() ? Vector3(0) : m_nodes[0].bmax; }

  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, Hit& hit) const;
  // Nearest point of the surface to p; hit.distance is the Euclidean distance to it.
  bool ClosestPoint(Vector3 p, Hit& hit, Vector3& point) const;

 private:
  struct Node {
    Vector3 bmin{0};
    uint32_t first{0};  // leaf: first triangle; inner: left child (the right one follows it)
    Vector3 bmax{0};
    uint32_t count{0};  // triangles in a leaf; 0 for an inner node
  };
  struct Tri {
    Vector3 v0{0};
    Vector3 e1{0};  // v1 - v0
    Vector3 e2{0};  // v2 - v0
  };

  void Subdivide(uint32_t nodeIndex, std::vector<Vector3>& centroids);
  void UpdateTri(size_t slot, std::span<const Vector3> positions);

  std::vector<Node> m_nodes{};
  std::vector<Tri> m_tris{};           // in tree order
  std::vector<uint32_t> m_triangle{};  // tree slot -> original triangle index
  std::vector<uint32_t> m_corners{};   // tree slot -> its three vertex indices, for Refit
  size_t m_vertexCount{0};
};

}  // namespace sp
