/*
 * Keeps triangle data in CPU arrays, derives bounds and normals from it and generates simple
 * shapes. The array setters replace a whole array and raise m_version, by which a stale copy can
 * be recognised. The shape builders fill local arrays, move normals and uv straight into the mesh,
 * and finish through setTriangles and setVertices, which set the submesh, the bounds and the
 * versions.
 */
#include "platform/render/mesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/gles_device.h"

namespace sp {

Mesh::~Mesh() { GlesDevice::Release(*this); }

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
  auto m = std::make_shared<Mesh>();
  m->m_name = std::move(name);
  return m;
}

// This is the one setter that refreshes the bounds. Normals stay as they were, so call
// RecalculateNormals afterwards if the shape changed.
void Mesh::setVertices(std::vector<Vector3> v) {
  m_vertices = std::move(v);
  RecalculateBounds();
  MarkChanged();
}
void Mesh::setNormals(std::vector<Vector3> n) { m_normals = std::move(n), MarkChanged(); }
void Mesh::setUv(std::vector<Vector2> uv) { m_uv = std::move(uv), MarkChanged(); }
void Mesh::setColors(std::vector<Color> c) { m_colors = std::move(c), MarkChanged(); }
// Any earlier submesh split is replaced by one range, {0, 36} for a cube's 36 indices, so
// setSubMeshes must come after this call. The separate index version tells a change of triangles
// from a change of vertex data.
void Mesh::setTriangles(std::vector<uint32_t> t) {
  m_triangles = std::move(t);
  m_subMeshes = {SubMesh{0, uint32_t(m_triangles.size())}};
  ++m_indexVersion;
  MarkChanged();
}
void Mesh::setSubMeshes(std::vector<SubMesh> s) { m_subMeshes = std::move(s), MarkChanged(); }
void Mesh::setBoneWeights(std::vector<BoneIndices> indices, std::vector<Vector4> weights) {
  m_boneIndices = std::move(indices);
  m_boneWeights = std::move(weights);
  MarkChanged();
}
void Mesh::setBindposes(std::vector<Matrix4> b) { m_bindposes = std::move(b), MarkChanged(); }
void Mesh::MarkChanged() { ++m_version; }

// Stores the box as centre and half-size: x from -1 to 3 gives centre 1 and half-size 2. The
// version is not raised here.
void Mesh::RecalculateBounds() {
  if (m_vertices.empty()) {
    m_bounds = {};
    return;
  }
  // Starting from a real vertex instead of zero keeps the origin out of the box of a mesh that
  // lies away from it.
  Vector3 lo = m_vertices[0], hi = m_vertices[0];
  for (const Vector3& v : m_vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
  m_bounds = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Sums the face normals at each vertex, then normalizes. The cross product's length is twice the
// triangle's area, so larger faces weigh more. Vertices at the same place under different indices
// are not merged, which keeps a cube's edges hard.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(m_vertices.size(), Vector3(0));
  // Writing i + 2 on the left avoids the unsigned wrap that size() - 2 would give on an empty
  // list, and drops one or two leftover indices.
  for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
    const uint32_t a = m_triangles[i], b = m_triangles[i + 1], c = m_triangles[i + 2];
    // A triangle with an index beyond the vertices is skipped whole.
    if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
    // Front faces wind clockwise as seen in our left-handed space, so (b - a) x (c - a) points out.
    const Vector3 f = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
    n[a] += f, n[b] += f, n[c] += f;
  }
  // The sum is zero for a vertex without triangles or whose faces cancel out. Normalizing it would
  // divide by zero, so it gets straight up instead.
  for (Vector3& v : n) v = glm::length(v) > 0 ? glm::normalize(v) : Vector3(0, 1, 0);
  m_normals = std::move(n);
  MarkChanged();
}

// The GL handles and version counters are left at their defaults, so the copy gets GPU buffers of
// its own and the two destructors never release the same ones.
std::shared_ptr<Mesh> Mesh::Copy() const {
  auto m = std::make_shared<Mesh>();
  m->m_name = m_name;
  m->m_vertices = m_vertices;
  m->m_normals = m_normals;
  m->m_uv = m_uv;
  m->m_colors = m_colors;
  m->m_triangles = m_triangles;
  m->m_subMeshes = m_subMeshes;
  m->m_boneIndices = m_boneIndices;
  m->m_boneWeights = m_boneWeights;
  m->m_bindposes = m_bindposes;
  m->m_bounds = m_bounds;
  return m;
}

namespace {
// Adds a quad a-b-c-d (clockwise seen from the front) with uv (0,0) (0,1) (1,1) (1,0).
void AddQuad(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<uint32_t>& t,
             Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  // Taken before the insert, so the indices point at this quad's own corners: the second quad has
  // base 4 and adds 4, 5, 6, 4, 6, 7.
  const uint32_t base = uint32_t(v.size());
  v.insert(v.end(), {a, b, c, d});
  n.insert(n.end(), {normal, normal, normal, normal});
  uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
  t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

// Each corner appears three times, once for each face that meets there, because normal and uv
// differ between faces.
std::shared_ptr<Mesh> Mesh::CreateCube(float size) {
  const float h = size * 0.5f;
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;
  // Each face: bottom-left, top-left, top-right, bottom-right as seen from outside.
  AddQuad(v, n, uv, t, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // front (-Z)
  AddQuad(v, n, uv, t, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});      // back (+Z)
  AddQuad(v, n, uv, t, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
  AddQuad(v, n, uv, t, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});      // right
  AddQuad(v, n, uv, t, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});      // top
  AddQuad(v, n, uv, t, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
  auto m = Create("Cube");
  // No setter is needed here, as the two calls below raise the version.
  m->m_normals = std::move(n);
  m->m_uv = std::move(uv);
  m->setTriangles(std::move(t));
  m->setVertices(std::move(v));
  return m;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;
  const float w = width * 0.5f, h = height * 0.5f;
  AddQuad(v, n, uv, t, {-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}, {0, 0, -1});
  auto m = Create("Quad");
  m->m_normals = std::move(n);
  m->m_uv = std::move(uv);
  m->setTriangles(std::move(t));
  m->setVertices(std::move(v));
  return m;
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float depth) {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;
  const float w = width * 0.5f, d = depth * 0.5f;
  // The corner at -x, -z takes uv (0, 0) and the one at +x, +z takes (1, 1), so v grows along +Z.
  AddQuad(v, n, uv, t, {-w, 0, -d}, {-w, 0, d}, {w, 0, d}, {w, 0, -d}, {0, 1, 0});
  auto m = Create("Plane");
  m->m_normals = std::move(n);
  m->m_uv = std::move(uv);
  m->setTriangles(std::move(t));
  m->setVertices(std::move(v));
  return m;
}

// Lays out a grid of rings + 1 rows by segments + 1 columns; the defaults give 17 x 25 = 425
// vertices. The last column repeats the first one's positions with u = 1, so the texture closes at
// the seam instead of running backwards across the last segment.
std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
  // Fewer segments or rings would enclose no volume, and zero would break the divisions below.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;
  const float pi = glm::pi<float>();
  for (int r = 0; r <= rings; ++r) {
    const float phi = pi * float(r) / float(rings);  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * pi * float(s) / float(segments);
      const Vector3 dir(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      v.push_back(dir * radius);
      n.push_back(dir);
      // v is 1 at the top and 0 at the bottom, because v counts up from the image's lower edge.
      uv.emplace_back(float(s) / float(segments), 1.0f - float(r) / float(rings));
    }
  }
  const uint32_t row = uint32_t(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // With 25 vertices per row, r = 1 and s = 2 give a = 27, b = 52, c = 53 and d = 28. At the
      // poles a whole row shares one point, so one of the two triangles there has no area.
      const uint32_t a = uint32_t(r) * row + uint32_t(s), b = a + row, c = b + 1, d = a + 1;
      // Clockwise from outside: a (top-left), d (top-right), c, b.
      t.insert(t.end(), {a, d, c, a, c, b});
    }
  auto m = Create("Sphere");
  m->m_normals = std::move(n);
  m->m_uv = std::move(uv);
  m->setTriangles(std::move(t));
  m->setVertices(std::move(v));
  return m;
}

}  // namespace sp
