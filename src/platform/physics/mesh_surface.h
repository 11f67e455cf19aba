#pragma once
// Ray casts and nearest-point queries on one mesh's triangles, answered in world space with the
// triangle, barycentric weights and texture coordinate. The tree is rebuilt when the mesh changes
// and only refitted when a skinned pose moved its vertices (same mesh, same triangles), unless
// the tree was built around a pose that had collapsed triangles and the new pose unfolds them.
#include <cstdint>
#include <future>
#include <memory>

#include "platform/core/geometry.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/triangle_bvh.h"
#include "platform/render/mesh.h"

namespace sp {

class MeshSurface {
 public:
  // posed: the vertices are a pose of the same triangles, so a refit will do. A new tree is built
  // on a worker (a scene's activating frame makes many); the first query waits for it.
  void Update(const Mesh& mesh, bool posed);
  bool empty() const { return Bvh().empty(); }

  // After Update with this mesh. hit.collider is left unset.
  bool Raycast(const Mesh& mesh, const Matrix4& localToWorld, const Ray& ray, float maxDistance, RaycastHit& hit) const;
  // Nearest point in the mesh's own space (exact for uniform scale).
  bool ClosestPoint(const Mesh& mesh, const Matrix4& localToWorld, Vector3 worldPoint, RaycastHit& hit) const;

 private:
  void Fill(const Mesh& mesh, const Matrix4& toLocal, const TriangleBvh::Hit& h, Vector3 viewDir, RaycastHit& hit) const;

  const TriangleBvh& Bvh() const;  // the tree, once its build has finished

  mutable TriangleBvh m_bvh{};
  mutable std::future<TriangleBvh> m_building{};
  const Matrix4& ToLocal(const Matrix4& localToWorld) const;  // the inverse, kept while the pose stays
  bool Holds(const Mesh& mesh) const { return m_life && m_life == mesh.life() && m_life->object; }

  std::shared_ptr<Object::Life> m_life{};  // identifies the mesh; an address alone could be reused
  uint64_t m_version{0};
  const uint32_t* m_trianglesData{nullptr};
  size_t m_triangleIndices{0};
  size_t m_vertexCount{0};
  mutable Matrix4 m_world{1.0f};
  mutable Matrix4 m_toLocal{1.0f};
};

}  // namespace sp
