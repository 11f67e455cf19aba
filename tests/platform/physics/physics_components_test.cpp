/*
 * Checks physics components that reach the world by way of a scene file or a clone instead of
 * being set up by hand. The fixture registers the component types and points the asset root at a
 * temporary directory. A test can then write a JSON scene there, load it by name, and judge the
 * result through component values, ray casts and simulated time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/temp_dir.h"
#include "platform/core/scene.h"
#include "platform/paint/paint_canvas.h"
#include "platform/paint/paint_components.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/assets.h"
#include "platform/scene/clone.h"
#include "platform/scene/scene_manager.h"

namespace sp {
namespace {

class PhysicsScene : public testing::PhysicsFixture {
 protected:
  PhysicsScene() {
    // Scene files refer to components by type name, so both sets are registered before a test
    // loads one.
    RegisterPhysicsComponents();
    RegisterPaintComponents();
    std::filesystem::create_directories(dir + "/scenes");
    Assets::SetRoot(dir);
  }
  // Must stay above dir, whose initializer reads the path from it.
  test::TempDir m_tmp{};
  std::string dir{m_tmp.path()};
};

TEST_F(PhysicsScene, SceneFilesConfigureCollidersAndBodies) {
  std::ofstream(dir + "/scenes/Drop.json") << R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "m_size": [6, 1, 6], "m_center": [0, -0.5, 0]}]},
    {"name": "Crate", "layer": 3, "position": [0, 4, 0], "components": [
      {"type": "BoxCollider", "m_size": [1, 2, 1]},
      {"type": "Rigidbody", "m_mass": 3, "m_freezeRotation": true}]},
    {"name": "Ball", "position": [5, 0, 0], "components": [{"type": "SphereCollider", "m_radius": 0.25}]},
    {"name": "Pill", "position": [-5, 0, 0], "components": [{"type": "CapsuleCollider", "m_height": 3, "m_direction": 0}]},
    {"name": "Canvas", "active": false, "components": [{"type": "MeshCollider"}, {"type": "PaintCanvas"}]}
  ]})";
  Scene* scene = engine.AddSystem(std::make_unique<SceneManager>())->LoadNow("Drop");
  ASSERT_NE(scene, nullptr);
  SceneObject* crate = scene->Find("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetComponent<Rigidbody>()->mass(), 3.0f);
  EXPECT_EQ(scene->Find("Pill")->GetComponent<CapsuleCollider>()->direction(), 0);
  // Find also reaches an object that the file marks as inactive.
  EXPECT_NE(scene->Find("Canvas")->GetComponent<PaintCanvas>(), nullptr);

  RunSeconds(3.0f);
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.03f) << "a 2 tall crate rests on ground whose top is at 0";
  // Layer 3 only, as drag and drop picks.
  RaycastHit hit;
  // The mask has only bit 3 set, which matches the crate's layer and leaves out the ground.
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 500, 1 << 3));
  EXPECT_EQ(hit.sceneObject(), crate);
  EXPECT_TRUE(Physics::Raycast({5, 1, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.25f, 1e-4f);
  // Direction 0 lays the pill along x. Its height of 3 includes the round ends, so it reaches from
  // -6.5 to -3.5, and the ray starts just outside.
  EXPECT_TRUE(Physics::Raycast({-6.6f, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.point.x, -6.5f, 1e-4f);
}

TEST_F(PhysicsScene, ClonesCarryTheirShapeAndJoinTheWorld) {
  SceneObject* original = SceneObject::Create("Original");
  original->transform().setPosition({0, 0, 5});
  original->AddComponent<BoxCollider>()->setSize({2, 2, 2});
  original->AddComponent<Rigidbody>()->setUseGravity(false);
  SceneObject* copy = Clone(*original);
  // Moved 10 units aside so that the ray below can meet only the copy. No frame is stepped in
  // between, so the query must see the new position at once.
  copy->transform().setPosition({10, 0, 5});
  EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), Vector3(2, 2, 2));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.sceneObject(), copy);
  // The box is 2 deep around z = 5, so its front face is at z = 4.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_FALSE(copy->GetComponent<Rigidbody>()->useGravity());
}

}  // namespace
}  // namespace sp
