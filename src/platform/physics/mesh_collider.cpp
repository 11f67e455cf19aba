/*
 * Picks the mesh to collide with and keeps a MeshSurface in step with it. Ray casts, nearest-point
 * queries and shape() first go through Prepare, which chooses the mesh again and updates the
 * surface, so a changed pose or renderer is picked up without a notification. m_surface and
 * m_warned are mutable because this happens inside const queries.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/fields.h"

namespace sp {

void MeshCollider::DescribeFields(Fields<MeshCollider>& f) { f.Field("m_sharedMesh", &MeshCollider::m_sharedMesh); }

void MeshCollider::setSharedMesh(std::shared_ptr<Mesh> mesh) {
  m_sharedMesh = std::move(mesh);
  // A new mesh earns a new warning if it proves unusable too.
  m_warned = false;
  ShapeChanged();
}

namespace {
// The skinned pose wins when no mesh is set or the set one is the renderer's own. A different
// shared mesh is used unposed, and a plain MeshRenderer is the last resort. posed tells
// MeshSurface whether a refit may do.
const Mesh* CurrentMesh(const MeshCollider& c, const std::shared_ptr<Mesh>& shared, bool& posed) {
  posed = false;
  if (auto* skinned = c.GetComponent<SkinnedMeshRenderer>()) {
    if (!shared || shared == skinned->sharedMesh()) {
      posed = true;
      return &skinned->posedMesh();
    }
  }
  if (shared) return shared.get();
  if (auto* renderer = c.GetComponent<MeshRenderer>()) return renderer->mesh().get();
  return nullptr;
}
}  // namespace

const Mesh* MeshCollider::mesh() const {
  bool posed = false;
  return CurrentMesh(*this, m_sharedMesh, posed);
}

void MeshCollider::OnEnabled() {
  Collider::OnEnabled();
  // Quietly: a renderer added after the collider brings the mesh later, and Prepare warns then.
  bool posed = false;
  if (const Mesh* mesh = CurrentMesh(*this, m_sharedMesh, posed)) m_surface.Update(*mesh, posed);
}

const Mesh* MeshCollider::Prepare() const {
  bool posed = false;
  const Mesh* mesh = CurrentMesh(*this, m_sharedMesh, posed);
  if (!mesh) {
    if (!m_warned) Log::Warning("MeshCollider on \"{}\" has no mesh: set m_sharedMesh or add a mesh renderer.", sceneObject().path());
    m_warned = true;
    return nullptr;
  }
  m_surface.Update(*mesh, posed);
  // A mesh without usable triangles counts as no mesh, so callers need only test for nullptr.
  if (m_surface.empty()) {
    if (!m_warned)
      Log::Warning("MeshCollider on \"{}\": the mesh \"{}\" has no usable triangles, so nothing can hit it.", sceneObject().path(),
                   mesh->name());
    m_warned = true;
    return nullptr;
  }
  return mesh;
}

bool MeshCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Mesh* mesh = Prepare();
  return mesh && m_surface.Raycast(*mesh, transform().localToWorldMatrix(), ray, maxDistance, hit);
}

bool MeshCollider::ClosestPointOnSurface(Vector3 worldPoint, RaycastHit& hit) const {
  const Mesh* mesh = Prepare();
  if (!mesh || !m_surface.ClosestPoint(*mesh, transform().localToWorldMatrix(), worldPoint, hit)) return false;
  hit.collider = const_cast<MeshCollider*>(this);
  return true;
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  if (const Mesh* mesh = Prepare()) {
    // These spans are views into the mesh, not copies, so they must be used before its arrays
    // change. Without a usable mesh they stay empty.
    s.vertices = mesh->vertices();
    s.triangles = mesh->triangles();
  }
  return s;
}

}  // namespace sp
