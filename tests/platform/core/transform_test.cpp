/*
 * Checks the rotation convention of Transform and how world values behave under a parent. An
 * engine exists throughout, and the objects are built up step by step, so later checks depend on
 * the parent's earlier placement.
 */
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace sp {
namespace {

TEST(Transform, EulerConventionAndParenting) {
  Engine engine;
  SceneObject* o = SceneObject::Create("o");
  o->transform().setEulerAngles({90, 0, 0});
  const Vector3 f = o->transform().forward();
  EXPECT_NEAR(f.y, -1, 1e-5) << "a pitch of +90 points forward down";
  // Three different angles, so swapped axes would show.
  o->transform().setEulerAngles({10, 20, 30});
  const Vector3 e = o->transform().eulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);

  SceneObject* parent = SceneObject::Create("p");
  parent->transform().setPosition({5, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  SceneObject* c = SceneObject::Create("c");
  c->transform().setPosition({1, 2, 3});
  // The parent is moved, turned and scaled, yet the child keeps its world position, so its local
  // values must be recomputed.
  c->transform().SetParent(&parent->transform());
  const Vector3 p = c->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  EXPECT_EQ(parent->transform().Find("c"), &c->transform());
  // Yaw +90 turns +Z to +X.
  EXPECT_NEAR(parent->transform().forward().x, 1, 1e-5);

  // The target lies straight along +Z from (1, 2, 3), so the parent's yaw of 90 has to be
  // cancelled out.
  c->transform().LookAt({1, 2, 10});
  EXPECT_NEAR(c->transform().forward().z, 1, 1e-4);
}

}  // namespace
}  // namespace sp
