/*
 * Checks a camera that keeps a fixed offset from its target. SetTarget places and aims it at once;
 * later frames update only the position, and with no target or a destroyed one the camera stays
 * where it is.
 */
#include "motion/camera_follow.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace sp {
namespace {

TEST(CameraFollow, SitsAboveAndBehindItsTargetAndKeepsTheViewSetOnce) {
  Engine engine;
  SceneObject* target = SceneObject::Create("Car");
  target->transform().setPosition({2, 0, 5});
  SceneObject* cam = SceneObject::Create("Camera");
  auto* follow = cam->AddComponent<CameraFollow>();
  follow->SetTarget(&target->transform());
  // The default offsets are 3 up and 4 back along z, so a target at (2, 0, 5) gives (2, 0 + 3, 5 -
  // 4).
  EXPECT_EQ(cam->transform().position(), Vector3(2, 3, 1));
  // From the camera at (2, 3, 1) to the target at (2, 0, 5) is (0, -3, 4).
  const Vector3 toTarget = glm::normalize(Vector3(0, -3, 4));
  EXPECT_NEAR(glm::length(cam->transform().forward() - toTarget), 0, 1e-5f);

  const Quaternion aimed = cam->transform().rotation();
  target->transform().setPosition({-4, 1, 10});
  engine.Step(0.02f);
  EXPECT_EQ(cam->transform().position(), Vector3(-4, 4, 6));
  EXPECT_EQ(cam->transform().rotation(), aimed) << "the view is not turned after SetTarget";
}

TEST(CameraFollow, UsesItsConfiguredOffsetsAndStaysPutWithoutATarget) {
  Engine engine;
  SceneObject* cam = SceneObject::Create("Camera");
  cam->transform().setPosition({1, 2, 3});
  auto* follow = cam->AddComponent<CameraFollow>();
  engine.Step(0.02f);
  EXPECT_EQ(cam->transform().position(), Vector3(1, 2, 3));

  // Set before SetTarget, which uses them: a target at the origin puts the camera at (0, 1, -2).
  follow->height = 1;
  follow->distance = 2;
  SceneObject* target = SceneObject::Create("Target");
  follow->SetTarget(&target->transform());
  engine.Step(0.02f);
  EXPECT_EQ(cam->transform().position(), Vector3(0, 1, -2));
  SceneObject::DestroyNow(target);
  engine.Step(0.02f);
  EXPECT_EQ(cam->transform().position(), Vector3(0, 1, -2)) << "a destroyed target leaves the camera where it was";
}

}  // namespace
}  // namespace sp
