/*
 * Answers ray casts and nearest-point queries on one mesh by mapping them into the mesh's own
 * space and searching a triangle tree there. Update brings the tree to the mesh's current version,
 * by a refit or by a build on a worker thread, and Bvh() collects a finished build. Both queries
 * then map their input through the cached inverse matrix, and Fill writes the surface details.
 * Until Update has seen a mesh, queries on it return false.
 */
#include "platform/physics/mesh_surface.h"

#include <cmath>
#include <vector>

namespace sp {

void MeshSurface::Update(const Mesh& mesh, bool posed) {
  if (Holds(mesh) && mesh.version() == m_version) return;
  const auto& tris = mesh.triangles();
  const bool sameTopology = Holds(mesh) && tris.data() == m_trianglesData && tris.size() == m_triangleIndices &&
                            mesh.vertices().size() == m_vertexCount;
  Bvh();  // a refit starts from the finished tree
  if (!(posed && sameTopology && m_bvh.Refit(mesh.vertices()))) {
    // The worker gets its own copy of the positions, so the mesh can take another pose while the
    // build runs.
    m_building = std::async(std::launch::async, [positions = std::vector(mesh.vertices().begin(), mesh.vertices().end()), tris] {
      TriangleBvh bvh;
      bvh.Build(positions, tris);
      return bvh;
    });
  }
  m_life = mesh.life();
  m_version = mesh.version();
  m_trianglesData = tris.data();
  m_triangleIndices = tris.size();
  m_vertexCount = mesh.vertices().size();
}

const TriangleBvh& MeshSurface::Bvh() const {
  // get() leaves the future invalid, so each build is waited for once. Until then m_bvh is still
  // the previous tree, which is why both queries call Bvh() before touching m_bvh.
  if (m_building.valid()) m_bvh = m_building.get();
  return m_bvh;
}

void MeshSurface::Fill(const Mesh& mesh, const Matrix4& toLocal, const TriangleBvh::Hit& h, Vector3 viewDir, RaycastHit& hit) const {
  const auto& tris = mesh.triangles();
  const auto& verts = mesh.vertices();
  const uint32_t i0 = tris[size_t(h.triangle) * 3], i1 = tris[size_t(h.triangle) * 3 + 1], i2 = tris[size_t(h.triangle) * 3 + 2];
  const float w0 = 1 - h.u - h.v;
  hit.triangleIndex = h.triangle;
  hit.barycentricCoordinate = Vector3(w0, h.u, h.v);
  const auto& uv = mesh.uv();
  hit.textureCoord = uv.size() == verts.size() ? uv[i0] * w0 + uv[i1] * h.u + uv[i2] * h.v : Vector2(0);
  // Normals transform with the inverse transpose; the face is reported facing the viewer.
  Vector3 n = glm::transpose(glm::mat3(toLocal)) * h.face;
  const float len = glm::length(n);
  n = len > 0 && std::isfinite(len) ? n / len : Vector3(0, 1, 0);
  // A zero viewDir, from a query point lying on the surface, leaves the normal on the side the
  // winding gives.
  if (glm::dot(n, viewDir) > 0) n = -n;
  hit.normal = n;
}

const Matrix4& MeshSurface::ToLocal(const Matrix4& localToWorld) const {
  if (localToWorld != m_world) {
    m_world = localToWorld;
    m_toLocal = glm::inverse(localToWorld);
  }
  return m_toLocal;
}

bool MeshSurface::Raycast(const Mesh& mesh, const Matrix4& localToWorld, const Ray& ray, float maxDistance, RaycastHit& hit) const {
  if (Bvh().empty() || !Holds(mesh)) return false;
  // The local direction is the world unit direction mapped, so distances stay in world units.
  const Matrix4& toLocal = ToLocal(localToWorld);
  const Vector3 o(toLocal * Vector4(ray.origin, 1));
  const Vector3 d(toLocal * Vector4(ray.direction, 0));
  // One sum tests six components, since a NaN or infinity in any of them carries through.
  if (!std::isfinite(o.x + o.y + o.z + d.x + d.y + d.z)) return false;
  TriangleBvh::Hit h;
  if (!m_bvh.Raycast(o, d, maxDistance, h)) return false;
  hit.distance = h.distance;
  hit.point = ray.origin + ray.direction * h.distance;
  Fill(mesh, toLocal, h, ray.direction, hit);
  return true;
}

bool MeshSurface::ClosestPoint(const Mesh& mesh, const Matrix4& localToWorld, Vector3 worldPoint, RaycastHit& hit) const {
  if (Bvh().empty() || !Holds(mesh)) return false;
  const Matrix4& toLocal = ToLocal(localToWorld);
  const Vector3 p(toLocal * Vector4(worldPoint, 1));
  TriangleBvh::Hit h;
  Vector3 local;
  if (!m_bvh.ClosestPoint(p, h, local)) return false;
  hit.point = Vector3(localToWorld * Vector4(local, 1));
  // h.distance is in local units, so the distance is measured again between the world points.
  hit.distance = glm::distance(hit.point, worldPoint);
  Fill(mesh, toLocal, h, hit.distance > 0 ? (hit.point - worldPoint) / hit.distance : Vector3(0), hit);
  return true;
}

}  // namespace sp
