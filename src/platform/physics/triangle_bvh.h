#pragma once
// A bounding volume hierarchy over one mesh's triangles, in the mesh's own space: ray casts
// (double-sided, nearest hit) and nearest-surface-point queries. A skinned pose keeps the
// topology and only moves the vertices, so Refit updates the boxes without rebuilding.
//
// A binary tree is built by the surface area heuristic; ray casts walk a copy collapsed to four
// children per node, whose boxes are tested together, with leaf triangles tested four at a time.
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
    Vector3 face{0};    // (v1 - v0) x (v2 - v0): the face normal, not normalised
  };

  // Triangles with an index out of range are left out. Ones without area or with a corner that is
  // not a number are kept but never hit, so a later pose that unfolds them finds them.
  void Build(std::span<const Vector3> positions, std::span<const uint32_t> indices);
  // Same vertex count as Build, else ignored. False when the pose has more usable triangles than the
  // tree was built with (it was built around a collapsed pose): build again then.
  bool Refit(std::span<const Vector3> positions);
  void Clear();

  bool empty() const { return m_usable == 0; }  // nothing a query could find
  int triangleCount() const { return m_usable; }  // ones with area and finite corners

  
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

  // Four lanes of floats; GCC and Clang make SSE2 or NEON code of it.
  typedef float F4 __attribute__((vector_size(16)));
  struct Wide {
    F4 lo[3]{};
    F4 hi[3]{};
    uint32_t child[4]{};  // inner: a Wide index; leaf: first packet
    uint32_t count[4]{};  // leaf: packets; 0 for an inner child or an empty slot
  };
  struct Packet {
    F4 v0[3]{};
    F4 e1[3]{};
    F4 e2[3]{};  // unused lanes have zero edges, which no ray hits
  };

  struct BuildItems;
  void Subdivide(uint32_t nodeIndex, BuildItems& items);
  void UpdateTri(size_t slot, std::span<const Vector3> positions);
  void Collapse();                             // binary nodes -> wide nodes and packets
  void UpdateWide();                           // wide boxes and packets from the binary tree
  uint32_t AddPackets(uint32_t first, uint32_t count);

  std::vector<Node> m_nodes{};
  std::vector<Wide> m_wide{};
  std::vector<uint32_t> m_wideSource{};    // per wide slot: the binary node it stands for, or UINT32_MAX
  std::vector<Packet> m_packets{};
  std::vector<uint32_t> m_packetSlot{};    // per packet lane: tree slot, or UINT32_MAX
  std::vector<Tri> m_tris{};           // in tree order
  std::vector<uint32_t> m_triangle{};  // tree slot -> original triangle index
  std::vector<uint32_t> m_corners{};   // tree slot -> its three vertex indices, for Refit
  size_t m_vertexCount{0};
  int m_usable{0};
};

}  // namespace sp
