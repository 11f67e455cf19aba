/*
 * Drags a physics crate with a simulated finger and checks when it is picked up, how it is pulled,
 * what a release restores and when it counts as standing on a landing zone. The fixture builds a
 * small scene in its own engine and steps it by hand in frames of 0.02 seconds, so input and
 * physics advance together. World points go through the camera to window points, which the finger
 * presses, moves to and releases at, running frames as it goes. The drag and drop callbacks feed
 * two counters that the tests compare. The camera and the crate must be in place before a point is
 * computed, since it holds just for that moment.
 */
#include "levels/drag_drop.h"

#include <gtest/gtest.h>

#include "common/harness.h"
#include "common/log_capture.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace sp {
namespace {

// A camera looking along +Z at a floor (top at y = 0), a draggable crate on layer 3 resting on
// it and a landing zone to its right whose top is also at y = 0.
class DragDropTest : public ::testing::Test {
  // Being declared before the engine, this is built first and destroyed last, so it is still there
  // while the scene is torn down.
  test::LogCapture m_log{};
 protected:
  DragDropTest() {
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    SceneObject* cam = SceneObject::Create("Camera");
    cam->transform().setPosition({0, 1, -10});
    camera = cam->AddComponent<Camera>();
    camera->setIsMain(true);
    // Position is the centre, so a height of 1 at y = -0.5 puts the top at 0. The floor covers x
    // from -6 to 0 and the zone x from 2 to 4, which leaves a gap between them.
    MakeStatic("Floor", {-3, -0.5f, 0}, {6, 1, 4});
    // The word "overlap" in the name is what sets a landing zone apart from the floor, so renaming
    // this object would change what the tests see.
    zone = MakeStatic("LandingZone overlap", {3, -0.5f, 0}, {2, 1, 4});
    crate = SceneObject::Create("Crate");
    crate->setLayer(3);
    crate->transform().setPosition({-2, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    body = crate->AddComponent<Rigidbody>();
    drag = crate->AddComponent<DragDrop>();
    drag->dragAction = [this](DragDrop* d) {
      ++drags;
      EXPECT_EQ(d, drag);
    };
    drag->dropAction = [this](DragDrop* d) {
      ++drops;
      EXPECT_EQ(d, drag);
    };
    // One second of simulation lets the crate come to rest, so each test begins with a still body.
    Run(1.0f);
  }

  SceneObject* MakeStatic(const char* name, Vector3 position, Vector3 size) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().setPosition(position);
    o->AddComponent<BoxCollider>()->setSize(size);
    return o;
  }
  void Frame() { engine.Step(0.02f); }
  void Run(float seconds) {
    // The time is a sum of floats, so one second is about 50 frames and not a number to rely on.
    // Tests that count frames call Frame themselves.
    for (float t = 0; t < seconds; t += 0.02f) Frame();
  }
  Vector2 WindowOf(Vector3 world) const { return WindowPoint(Vector2(camera->WorldToScreenPoint(world))); }
  Vector2 CrateInWindow() const { return WindowOf(crate->transform().position()); }

  Engine engine;
  Camera* camera{nullptr};
  SceneObject* zone{nullptr};
  SceneObject* crate{nullptr};
  Rigidbody* body{nullptr};
  DragDrop* drag{nullptr};
  int drags{0};
  int drops{0};
  Finger finger{[this] { Frame(); }};
};

TEST_F(DragDropTest, PressOnTheCratePicksItUpAndSwitchesGravityOff) {
  finger.Down(CrateInWindow());
  EXPECT_TRUE(drag->isDraing);
  EXPECT_FALSE(body->useGravity());
}

TEST_F(DragDropTest, OnlyObjectsOnLayerThreeArePicked) {
  // Layers 0 and 1 are those a mask of plain 3 (binary 11) would match in place of 1 << 3; 4 is
  // the neighbour above and 31 the highest bit of a 32-bit mask.
  for (int layer : {0, 1, 4, 31}) {
    crate->setLayer(layer);
    finger.Down(CrateInWindow());
    EXPECT_FALSE(drag->isDraing) << "layer " << layer;
    // The finger is lifted in each round so that the next press is a new one.
    finger.Up(CrateInWindow());
  }
  EXPECT_EQ(drops, 0);
}

TEST_F(DragDropTest, PressElsewhereStartsNothingAndItsReleaseReportsNothing) {
  finger.Down(WindowOf({3, 0, 0}));  // on the zone
  EXPECT_FALSE(drag->isDraing);
  finger.Up(WindowOf({3, 0, 0}));
  EXPECT_EQ(drops, 0);
  EXPECT_TRUE(body->useGravity());
}

TEST_F(DragDropTest, DraggedCrateIsPulledTowardsThePointerInTheXyPlaneOnly) {
  // Look at the crate from the side so the screen plane is not the x-y plane.
  camera->transform().setPosition({-8, 3, -6});
  // From this angle a move across the screen also has a part along z, so the check for zero z
  // velocity would catch a pull that simply followed the screen.
  camera->transform().LookAt(crate->transform().position());
  finger.Down(CrateInWindow());
  ASSERT_TRUE(drag->isDraing);
  const Vector3 goal(-1, 2, 0);
  finger.Move(WindowOf(goal));
  for (int i = 0; i < 5; ++i) {
    // The move has already run one frame, so the first round checks without stepping; one plus
    // four more gives the five drag calls expected below.
    if (i > 0) Frame();
    EXPECT_EQ(body->velocity().z, 0) << "frame " << i;
  }
  EXPECT_EQ(drags, 5) << "the drag callback runs every frame of the drag";
  Run(3.0f);
  const Vector3 p = crate->transform().position();
  EXPECT_GT(p.y, 1.0f) << "it was lifted without gravity";
  EXPECT_NEAR(p.z, 0, 1e-3f) << "never along z";
  // The pull aims at the point under the finger at the crate's own depth.
  EXPECT_NEAR(glm::length(WindowOf(p) - WindowOf(goal)), 0, 25.0f);
}

TEST_F(DragDropTest, ReleaseAnywhereDropsItWithGravityAndReportsOnce) {
  finger.Down(CrateInWindow());
  finger.Move(WindowOf({-1, 2, 0}));
  Run(0.48f);
  // The release point misses the crate on purpose: ending a drag must not depend on what lies
  // under the finger.
  finger.Up(At(5, 5));  // far from the crate
  EXPECT_FALSE(drag->isDraing);
  EXPECT_TRUE(body->useGravity());
  EXPECT_EQ(drops, 1);
  const int dragged = drags;
  Run(0.5f);
  EXPECT_EQ(drags, dragged) << "no more drag frames after the release";
}

TEST_F(DragDropTest, CrateSettlingOnALandingZoneLatchesIsOnCarUntilItMovesFast) {
  EXPECT_FALSE(drag->isOnCar()) << "the floor is no landing zone";
  // The crate starts above the zone's top and has to fall and settle, so the run below gives it
  // 2.5 seconds.
  crate->transform().setPosition({3, 1.5f, 0});
  body->setVelocity({0, 0, 0});
  Run(2.5f);
  EXPECT_TRUE(drag->isOnCar());

  SceneObject::DestroyNow(zone);  // the latch holds while the crate rests, zone or not
  zone = nullptr;
  // With the zone gone nothing holds the crate up. Gravity is switched off so that it hangs still;
  // falling would make it fast enough to clear the latch.
  body->setUseGravity(false);
  Run(0.5f);
  EXPECT_TRUE(drag->isOnCar());

  body->setVelocity({2, 0, 0});
  Frame();
  Frame();
  EXPECT_FALSE(drag->isOnCar()) << "a push faster than 0.1 clears it";
}

TEST_F(DragDropTest, ItsOwnColliderIsNoLandingZone) {
  // The crate now carries the landing zone's mark itself, so a probe that counted its own collider
  // would report true while it stands on the plain floor.
  crate->setName("Crate overlap");
  Run(1.0f);
  EXPECT_FALSE(drag->isOnCar());
}

TEST_F(DragDropTest, TapOnTheCratePicksItAndDropsItAtOnce) {
  // Events are fed directly because the finger runs a frame between its actions, and here press
  // and release must arrive in the same frame.
  Input::Feed({InputEvent::Kind::Down, CrateInWindow()});  // both in one frame
  Input::Feed({InputEvent::Kind::Up, CrateInWindow()});
  Frame();
  EXPECT_FALSE(drag->isDraing);
  EXPECT_TRUE(body->useGravity()) << "not left weightless";
  EXPECT_EQ(drops, 1);
}

// A closed unit cube: a ray from its centre meets its own faces from within.
std::shared_ptr<Mesh> Cube() {
  auto m = Mesh::Create("Cube");
  std::vector<Vector3> v;
  // The bits of i choose the corner: bit 0 gives x, bit 1 y and bit 2 z. For example i = 5 (binary
  // 101) is (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  m->setVertices(v);
  // Two triangles make each of the six faces. 0 4 5 and 0 5 1 form the bottom at y = -0.5, the
  // face a downward ray from the centre meets first.
  m->setTriangles({0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
  return m;
}

TEST_F(DragDropTest, CrateWithAClosedMeshColliderFindsTheLandingZoneBelowIt) {
  // The box is removed so that the mesh is the crate's sole collider and the probe really has to
  // deal with its faces.
  SceneObject::DestroyNow(crate->GetComponent<BoxCollider>());
  crate->AddComponent<MeshCollider>()->setSharedMesh(Cube());
  crate->transform().setPosition({3, 1.5f, 0});
  body->setVelocity({0, 0, 0});
  Run(2.5f);
  EXPECT_TRUE(drag->isOnCar()) << "the downward probe must not stop at the crate's own floor";
}

}  // namespace
}  // namespace sp
