#pragma once
// Collides with a triangle mesh and reports, for ray hits, the triangle and the texture coordinate.
// The mesh is m_sharedMesh, or the mesh drawn by a renderer on the same object when none is set.
// On a skinned model it is the pose being drawn, so a ray hits the model where it is seen.
// Moving rigid bodies collide with a mesh as its convex hull; static ones use the triangles.
#include <memory>

#include "platform/physics/collider.h"
#include "platform/physics/mesh_surface.h"
#include "platform/render/mesh.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class MeshCollider : public Collider {
 public:
  static void DescribeFields(Fields<MeshCollider>& f);  // m_sharedMesh (glTF asset); may be left out

  std::shared_ptr<Mesh> sharedMesh() const { return m_sharedMesh; }
  void setSharedMesh(std::shared_ptr<Mesh> mesh);
  // The mesh ray casts use right now (object-local vertices); nullptr when there is none.
  const Mesh* mesh() const;
  // Nearest point of the surface to worldPoint, with its triangle and texture coordinate.
  bool ClosestPointOnSurface(Vector3 worldPoint, RaycastHit& hit) const;

  ColliderShape shape() const override;

 protected:
  void OnEnabled() override;  // builds the triangle tree while the scene loads, not at a stroke's first ray
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

 private:
  const Mesh* Prepare() const;  // the current mesh with the tree brought up to date

  std::shared_ptr<Mesh> m_sharedMesh{};
  mutable MeshSurface m_surface{};
  mutable bool m_warned{false};
};

}  // namespace sp
