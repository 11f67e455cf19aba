#include "platform/physics/mesh_surface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/triangle_bvh.h"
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

// The tree is built on a worker; every query must answer as a tree built in place.
TEST(MeshSurface, ATreeBuiltOnAWorkerAnswersAsOneBuiltInPlace) {
  constexpr int n = 24;
  std::vector<Vector3> bumpy = Grid(n, false);
  for (size_t i = 0; i < bumpy.size(); ++i) bumpy[i].z = 0.1f * std::sin(float(i) * 0.7f);
  std::vector<uint32_t> tris;
  for (uint32_t y = 0; y < n; ++y)
    for (uint32_t x = 0; x < n; ++x) {
      const uint32_t i = y * (n + 1) + x;
      tris.insert(tris.end(), {i, i + 1, i + n + 2, i, i + n + 2, i + n + 1});
    }
  TriangleBvh inPlace;
  inPlace.Build(bumpy, tris);
  auto mesh = Mesh::Create("Bumpy");
  mesh->setVertices(bumpy);
  mesh->setTriangles(tris);
  MeshSurface surface;
  surface.Update(*mesh, false);
  ASSERT_FALSE(surface.empty());

  for (float u = 0.02f; u < 1; u += 0.07f)
    for (float v = 0.03f; v < 1; v += 0.09f) {
      const Vector3 origin(u, v, -1), dir = glm::normalize(Vector3(0.1f, -0.05f, 1));
      TriangleBvh::Hit want;
      RaycastHit got;
      const bool hits = inPlace.Raycast(origin, dir, 10, want);
      ASSERT_EQ(surface.Raycast(*mesh, Matrix4(1), {origin, dir}, 10, got), hits) << u << ", " << v;
      if (!hits) continue;
      EXPECT_EQ(got.distance, want.distance);
      EXPECT_EQ(got.triangleIndex, want.triangle);
      Vector3 wantPoint;
      TriangleBvh::Hit nearest;
      ASSERT_TRUE(inPlace.ClosestPoint(origin + Vector3(0, 0, 0.9f), nearest, wantPoint));
      ASSERT_TRUE(surface.ClosestPoint(*mesh, Matrix4(1), origin + Vector3(0, 0, 0.9f), got));
      EXPECT_EQ(got.point, wantPoint);
      EXPECT_EQ(got.triangleIndex, nearest.triangle);
    }
}

}  // namespace
}  // namespace sp
