#include "platform/physics/mesh_surface.h"

#include <gtest/gtest.h>

#include "platform/render/mesh.h"

namespace sp {
namespace {

// A grid of quads in the x-y plane, as a skinned pose would give it, or with every vertex in one
// spot, as a pose with a bone at scale 0 gives it.
std::vector<Vector3> Grid(int n, bool collapsed) {
  std::vector<Vector3> v;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) v.push_back(collapsed ? Vector3(0.5f, 0.5f, 0) : Vector3(float(x) / n, float(y) / n, 0));
  return v;
}

TEST(MeshSurface, PoseThatStartsCollapsedIsHitEverywhereOnceItUnfolds) {
  constexpr int n = 8;
  auto mesh = Mesh::Create("Posed");
  std::vector<uint32_t> tris;
  for (uint32_t y = 0; y < n; ++y)
    for (uint32_t x = 0; x < n; ++x) {
      const uint32_t i = y * (n + 1) + x;
      tris.insert(tris.end(), {i, i + 1, i + n + 2, i, i + n + 2, i + n + 1});
    }
  mesh->setVertices(Grid(n, true));
  mesh->setTriangles(tris);
  MeshSurface surface;
  surface.Update(*mesh, true);
  RaycastHit hit;
  EXPECT_FALSE(surface.Raycast(*mesh, Matrix4(1), {{0.3f, 0.3f, -1}, {0, 0, 1}}, 10, hit));

  mesh->setVertices(Grid(n, false));  // the next frame's pose: same triangles, vertices moved
  surface.Update(*mesh, true);
  for (float u : {0.05f, 0.3f, 0.55f, 0.95f})
    for (float v : {0.05f, 0.5f, 0.95f}) {
      ASSERT_TRUE(surface.Raycast(*mesh, Matrix4(1), {{u, v, -1}, {0, 0, 1}}, 10, hit)) << u << ", " << v;
      EXPECT_NEAR(hit.distance, 1, 1e-5f);
    }
}

}  // namespace
}  // namespace sp
