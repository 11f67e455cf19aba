/*
 * Checks the conversions between world space and a 540 by 960 screen, and how the main camera is
 * chosen. A parameterized fixture places one camera per pose and aims it at a target, so the same
 * properties hold for perspective and orthographic views. Because the target lies on the view axis
 * it must land at (270, 480), which gives the tests a known point without repeating the projection
 * formulas.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace sp {
namespace {

struct Pose {
  Vector3 position;
  Vector3 target;
  bool orthographic;
};

void PrintTo(const Pose& p, std::ostream* os) {
  *os << (p.orthographic ? "ortho " : "") << "from " << p.position.x << "," << p.position.y << "," << p.position.z;
}

class CameraMath : public ::testing::TestWithParam<Pose> {
 protected:
  // The engine is a member, so it already exists when the scene object is created here. The camera
  // pointer does not own the component.
  void SetUp() override {
    SceneObject* o = SceneObject::Create("Camera");
    o->transform().setPosition(GetParam().position);
    o->transform().LookAt(GetParam().target);
    camera = o->AddComponent<Camera>();
    camera->setOrthographic(GetParam().orthographic);
  }
  Engine engine;
  Camera* camera{nullptr};
};

TEST_P(CameraMath, RayThroughTheScreenCentrePassesTheLookAtPoint) {
  const Ray ray = camera->ScreenPointToRay(Vector2(270, 480));
  const Vector3 toTarget = GetParam().target - ray.origin;
  // With a unit direction the dot product is the distance to the ray's point nearest the target,
  // so only a sideways miss remains in the length tested below. A positive value means the target
  // is in front.
  const float along = glm::dot(toTarget, ray.direction);
  EXPECT_GT(along, 0.0f);
  EXPECT_LT(glm::length(ray.GetPoint(along) - GetParam().target), 1e-3f);
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

TEST_P(CameraMath, WorldToScreenAndBackMeetAgain) {
  const Vector3 centre = camera->WorldToScreenPoint(GetParam().target);
  EXPECT_NEAR(centre.x, 270, 0.01f);
  EXPECT_NEAR(centre.y, 480, 0.01f);
  // z carries the distance from the camera: looking from (0, 0, -5) at the origin gives 5.
  // ScreenToWorldPoint needs this depth to undo the projection.
  EXPECT_NEAR(centre.z, glm::length(GetParam().target - GetParam().position), 1e-3f);
  for (Vector3 offset : {Vector3(0.7f, -0.3f, 0.2f), Vector3(-1, 1.5f, -0.5f), Vector3(0.1f, 0.1f, 2)}) {
    const Vector3 world = GetParam().target + offset;
    const Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_LT(glm::length(camera->ScreenToWorldPoint(screen) - world), 1e-3f);
    // A screen point's ray passes the world point it came from.
    const Ray ray = camera->ScreenPointToRay(Vector2(screen));
    const float along = glm::dot(world - ray.origin, ray.direction);
    EXPECT_LT(glm::length(ray.GetPoint(along) - world), 1e-3f);
  }
}

TEST_P(CameraMath, RightAndUpOnScreenAreRightAndUpOfTheCamera) {
  const Vector3 t = GetParam().target;
  const Transform& tr = camera->transform();
  EXPECT_GT(camera->WorldToScreenPoint(t + tr.right()).x, 270);
  EXPECT_GT(camera->WorldToScreenPoint(t + tr.up()).y, 480);
}

// The third pose looks almost straight down; its z of 0.01 keeps the view from being parallel to
// the Y axis, where the camera's roll would be undefined.
INSTANTIATE_TEST_SUITE_P(Poses, CameraMath,
                         ::testing::Values(Pose{{0, 0, -5}, {0, 0, 0}, false}, Pose{{3, 4, -2}, {0, 1, 1}, false}, Pose{{0, 10, 0.01f}, {0, 0, 0}, false},
                                           Pose{{2, 2, -6}, {1, 0, 0}, true}));

TEST(CameraMain, TheMarkedCameraWinsThenTheLowestDepthOnScreen) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* a = SceneObject::Create("A")->AddComponent<Camera>();
  auto* b = SceneObject::Create("B")->AddComponent<Camera>();
  // Depth 1 beats depth 5 although a was created first; the main mark then overrides depth.
  a->setDepth(5);
  b->setDepth(1);
  EXPECT_EQ(Camera::main(), b);
  a->setIsMain(true);
  EXPECT_EQ(Camera::main(), a);
  a->sceneObject().SetActive(false);
  EXPECT_EQ(Camera::main(), b) << "a hidden camera is not the main camera";
}

}  // namespace
}  // namespace sp
