/*
 * Runs the simulation for short spans and checks where bodies end up. Each test builds a scene,
 * advances it with RunSeconds or engine.Step, and reads the result back from the transforms, which
 * the simulation and the test code both write. Expected heights come from half sizes, and expected
 * falls from g * t * t / 2. The tolerances leave room for contact and step error, while bodies
 * that must not move are compared exactly.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/physics_fixture.h"

namespace sp {
namespace {

using RigidbodySim = testing::PhysicsFixture;

// The size gives full edge lengths, so a box of height 1 at y = 0 has its top at 0.5. Without a
// Rigidbody the box acts as fixed ground.
SceneObject* MakeBox(const char* name, Vector3 position, Vector3 size, bool dynamic) {
  SceneObject* o = SceneObject::Create(name);
  o->transform().setPosition(position);
  o->AddComponent<BoxCollider>()->setSize(size);
  if (dynamic) o->AddComponent<Rigidbody>();
  return o;
}

TEST_F(RigidbodySim, DroppedBoxComesToRestOnAnother) {
  MakeBox("Ground", {0, 0, 0}, {4, 1, 4}, false);  // top at y = 0.5
  SceneObject* box = MakeBox("Box", {0.3f, 3, -0.2f}, {1, 1, 1}, true);
  auto* body = box->GetComponent<Rigidbody>();
  RunSeconds(0.5f);
  // The box has 2 units to fall, which takes about 0.64 s, so after 0.5 s it is still in the air
  // at roughly -4.9.
  EXPECT_LT(body->velocity().y, -1.0f) << "it falls first";
  RunSeconds(3.0f);
  const Vector3 p = box->transform().position();
  // Ground top 0.5 plus half the box's height gives 1.0.
  EXPECT_NEAR(p.y, 1.0f, 0.02f);
  EXPECT_NEAR(p.x, 0.3f, 0.02f);
  EXPECT_NEAR(p.z, -0.2f, 0.02f);
  EXPECT_LT(glm::length(body->velocity()), 0.1f);
  EXPECT_NEAR(glm::dot(box->transform().up(), Vector3(0, 1, 0)), 1.0f, 1e-3f) << "it lands flat and stays upright";
}

TEST_F(RigidbodySim, BoxLandsOnAStaticMeshAndOnAStackedBox) {
  auto plane = Mesh::Create("Floor");
  plane->setVertices({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}});
  plane->setTriangles({0, 2, 1, 0, 3, 2});
  SceneObject* floor = SceneObject::Create("Floor");
  floor->AddComponent<MeshCollider>()->setSharedMesh(plane);
  SceneObject* lower = MakeBox("Lower", {0, 1, 0}, {1, 1, 1}, true);
  SceneObject* upper = MakeBox("Upper", {0, 3, 0}, {1, 1, 1}, true);
  RunSeconds(4.0f);
  // The floor is a flat sheet at y = 0, so the centres settle at 0.5 and 1.5. The upper box gets
  // the wider tolerance because it rests on two contacts.
  EXPECT_NEAR(lower->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(upper->transform().position().y, 1.5f, 0.05f);
}

TEST_F(RigidbodySim, GravityOffKeepsItsVelocity) {
  SceneObject* ball = SceneObject::Create("Ball");
  ball->AddComponent<SphereCollider>();
  auto* body = ball->AddComponent<Rigidbody>();
  body->setUseGravity(false);
  body->setVelocity({1, 0, 0});
  RunSeconds(1.0f);
  // One unit per second for one second; the tolerance is a little more than the 0.02 covered in
  // one step.
  EXPECT_NEAR(ball->transform().position().x, 1.0f, 0.03f);
  EXPECT_NEAR(ball->transform().position().y, 0.0f, 1e-4f);
  // Switched on again mid-flight, as a drag-and-drop release does.
  body->setUseGravity(true);
  RunSeconds(1.0f);
  // A fall of one second from rest covers about 4.9 units and ends near -9.81 per second.
  EXPECT_LT(ball->transform().position().y, -4.0f);
  EXPECT_NEAR(body->velocity().y, -9.81f, 0.3f);
}

TEST_F(RigidbodySim, VelocitySetByGameCodeMovesAResterAgain) {
  MakeBox("Ground", {0, 0, 0}, {20, 1, 20}, false);
  SceneObject* box = MakeBox("Box", {0, 1.0f, 0}, {1, 1, 1}, true);
  auto* body = box->GetComponent<Rigidbody>();
  RunSeconds(3.0f);  // long enough to fall asleep
  body->setUseGravity(false);
  // Setting the velocity has to wake the sleeping body. With gravity off it then rises 2 * 0.5 = 1
  // unit, from 1.0 to 2.0.
  body->setVelocity({0, 2, 0});
  RunSeconds(0.5f);
  EXPECT_NEAR(box->transform().position().y, 2.0f, 0.05f);
}

TEST_F(RigidbodySim, StepsInFixedStepsWhateverTheFrameLength) {
  SceneObject* ball = SceneObject::Create("Ball");
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>();
  // The fixed step is 0.02 s. Half of it is carried over, and the second frame of 0.01 s completes
  // the step.
  engine.Step(0.01f);
  EXPECT_EQ(ball->transform().position().y, 0.0f) << "half a step: nothing yet";
  engine.Step(0.01f);
  const float afterOne = ball->transform().position().y;
  EXPECT_LT(afterOne, 0.0f);
  // Time scale 0 stops the simulation.
  Time::setTimeScale(0);
  RunSeconds(0.5f);
  EXPECT_EQ(ball->transform().position().y, afterOne);
  // The time scale is set through a static call, so it has to be restored before the falls below.
  Time::setTimeScale(1);
  // Long frames run several steps: the same fall in 1 s however it is cut.
  SceneObject* other = SceneObject::Create("Other");
  other->AddComponent<SphereCollider>();
  other->AddComponent<Rigidbody>();
  other->transform().setPosition({5, 0, 0});
  const float start = ball->transform().position().y;
  // Each 0.1 s frame has to run five steps. The new ball starts at rest and falls about 4.9; the
  // first one is already moving, so it drops a little further.
  RunSeconds(1.0f, 0.1f);
  EXPECT_NEAR(other->transform().position().y, -4.9f, 0.25f);
  EXPECT_LT(ball->transform().position().y, start - 4.0f);
}

TEST_F(RigidbodySim, KinematicBodyFollowsItsTransformAndTeleportsAreKept) {
  SceneObject* platform = MakeBox("Platform", {0, 0, 0}, {4, 0.5f, 4}, true);
  platform->GetComponent<Rigidbody>()->setIsKinematic(true);
  SceneObject* box = MakeBox("Box", {0, 1, 0}, {1, 1, 1}, true);
  RunSeconds(2.0f);
  // Half the platform's height, 0.25, plus half the box's, 0.5.
  EXPECT_NEAR(box->transform().position().y, 0.75f, 0.03f);
  EXPECT_EQ(platform->transform().position().y, 0.0f) << "gravity does not move a kinematic body";

  // Lift the platform a little each frame: the box rides up with it.
  for (int i = 0; i < 50; ++i) {
    // Fifty moves of 0.02 lift the platform by 1 unit, which takes the box from 0.75 to 1.75.
    platform->transform().Translate({0, 0.02f, 0});
    engine.Step(0.02f);
  }
  RunSeconds(0.5f);
  EXPECT_NEAR(box->transform().position().y, 1.75f, 0.05f);

  // A dynamic body moved by game code continues from there.
  box->transform().setPosition({10, 5, 0});
  // A single step shows that the simulation adopts the new position and falls on from it, instead
  // of writing its old pose back.
  engine.Step(0.02f);
  EXPECT_NEAR(box->transform().position().x, 10.0f, 1e-3f);
  EXPECT_LT(box->transform().position().y, 5.0f);
}

TEST_F(RigidbodySim, RemovingTheGroundLetsARestingBoxFall) {
  SceneObject* ground = MakeBox("Ground", {0, 0, 0}, {4, 1, 4}, false);
  SceneObject* box = MakeBox("Box", {0, 1.0f, 0}, {1, 1, 1}, true);
  RunSeconds(3.0f);
  ASSERT_NEAR(box->transform().position().y, 1.0f, 0.02f);
  // The box may be asleep by now, so losing its support has to wake it. In 0.5 s it falls about
  // 1.2 units from 1.0, which puts it below 0.
  ground->GetComponent<BoxCollider>()->setEnabled(false);
  RunSeconds(0.5f);
  EXPECT_LT(box->transform().position().y, 0.0f);
  // A disabled rigid body stays where it is.
  box->GetComponent<Rigidbody>()->setEnabled(false);
  const float y = box->transform().position().y;
  RunSeconds(0.5f);
  EXPECT_EQ(box->transform().position().y, y);
}

TEST_F(RigidbodySim, ChildObjectOfAMovedParentKeepsItsWorldPose) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->transform().setPosition({2, 0, 0});
  parent->transform().setLocalScale({2, 2, 2});
  SceneObject* ball = SceneObject::Create("Ball", &parent->transform());
  // This sets the world position; under the parent's scale of 2 the local one becomes (0, 5, 0).
  // Results have to be converted back the same way, or the fall of 4.9 world units would come out
  // doubled.
  ball->transform().setPosition({2, 10, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>();
  RunSeconds(1.0f);
  EXPECT_NEAR(ball->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 10.0f - 4.9f, 0.25f);
}

}  // namespace
}  // namespace sp
