/*
 * Casts rays at small scenes built inside each test and compares the hits with points, normals,
 * distances and texture coordinates worked out by hand. The flow is to place objects, add
 * colliders, call Physics::Raycast and read the RaycastHit it fills, mostly without an engine step
 * in between, so colliders have to be found at their current transforms. Mesh tests depend on the
 * order of the index triples, because triangleIndex is compared with it. The last test swaps the
 * shared fixture for a bare Engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/log_capture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture.h"

namespace sp {
namespace {

using testing::MakeQuad;
using Raycast = testing::PhysicsFixture;

// The tolerance is absolute and applies to each axis separately, so a failure shows which axis is
// off. These checks are not fatal, so the calling test goes on after a mismatch.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Where texel (tx, ty) of a w x h texture lies on the quad, in the quad's own space.
Vector3 TexelCenterOnQuad(int tx, int ty, int w, int h) {
  // The quad spans -1 to 1 in x and y. Texel (5, 2) of an 8 x 8 texture gives 2 * 5.5 / 8 - 1 =
  // 0.375 and 2 * 2.5 / 8 - 1 = -0.375. The added half keeps the point in the middle of the texel,
  // where a small rounding error cannot push it into a neighbour.
  return Vector3(2 * (tx + 0.5f) / float(w) - 1, 2 * (ty + 0.5f) / float(h) - 1, 0);
}

// One placement of the quad under test; the euler angles are in degrees.
struct Pose {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

TEST_F(Raycast, RayThroughATexelOfATexturedQuadReportsItsTextureCoordinate) {
  // The poses go from identity, to a move with a turn about y, to a turn about three axes with
  // unequal x and y scale. The same texel has to come out of each.
  const Pose poses[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{3, -1, 4}, {0, 30, 0}, {1, 1, 1}},
      {{-2, 5, 1}, {20, -45, 10}, {2, 0.5f, 1}},
  };
  auto texture = Texture::Create(8, 8);
  for (const Pose& pose : poses) {
    SceneObject* quad = SceneObject::Create("Quad");
    quad->transform().setPosition(pose.position);
    quad->transform().setEulerAngles(pose.euler);
    quad->transform().setLocalScale(pose.scale);
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->setMesh(MakeQuad());
    // The collider is given no mesh here; the hit below depends on it using the mesh of the
    // MeshRenderer on the same object.
    auto* collider = quad->AddComponent<MeshCollider>();

    const Vector3 target = quad->transform().TransformPoint(TexelCenterOnQuad(5, 2, 8, 8));
    // Starts 5 units in front of the quad. The direction passed to the cast, target - from, also
    // has length 5, so the distance of 5 expected below shows that distances are in world units
    // and not in multiples of the direction.
    const Vector3 from = target - quad->transform().forward() * 5.0f;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, target - from, hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_EQ(hit.sceneObject(), quad);
    EXPECT_EQ(hit.transform(), &quad->transform());
    EXPECT_NEAR(hit.textureCoord.x, 5.5f / 8, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 2.5f / 8, 1e-4f);
    // 0.6875 * 8 is 5.5, which truncates to texel 5; likewise 0.3125 * 8 is 2.5 and gives 2.
    EXPECT_EQ(int(hit.textureCoord.x * texture->width()), 5);
    EXPECT_EQ(int(hit.textureCoord.y * texture->height()), 2);
    EXPECT_EQ(hit.triangleIndex, 0) << "texel (5, 2) lies in the lower-right triangle";
    ExpectNear(hit.point, target);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(hit.normal, -quad->transform().forward()), 1.0f, 1e-4f) << "the normal faces the ray";
    const Vector3 w = hit.barycentricCoordinate;
    EXPECT_NEAR(w.x + w.y + w.z, 1.0f, 1e-5f);
    // Removed at once, because the next pose is cast without an engine step in between and a
    // leftover quad could block its ray.
    SceneObject::DestroyNow(quad);
  }
}

TEST_F(Raycast, BackOfAQuadIsHitWithTheNormalTowardsTheRay) {
  SceneObject* quad = SceneObject::Create("Quad");
  quad->AddComponent<MeshCollider>()->setSharedMesh(MakeQuad());
  RaycastHit hit;
  // This ray runs against the quad's forward axis, while the rays in the test above run along it.
  // The expected normal flips with it, so it cannot be taken from the triangle winding alone.
  ASSERT_TRUE(Physics::Raycast({0.2f, 0.3f, 5}, {0, 0, -1}, hit));
  ExpectNear(hit.normal, {0, 0, 1});
  // The quad's -1 to 1 range maps to 0 to 1: (0.2 + 1) / 2 = 0.6 and (0.3 + 1) / 2 = 0.65.
  EXPECT_NEAR(hit.textureCoord.x, 0.6f, 1e-5f);
  EXPECT_NEAR(hit.textureCoord.y, 0.65f, 1e-5f);
}

TEST_F(Raycast, LayerMasksIncludeAndExclude) {
  // Three boxes in a row along +Z on layers 5, 0 and 2; the ray starts in front of the first.
  const int layers[] = {5, 0, Physics::kIgnoreRaycastLayer};
  SceneObject* boxes[3];
  for (int i = 0; i < 3; ++i) {
    boxes[i] = SceneObject::Create("Box");
    boxes[i]->setLayer(layers[i]);
    // The centres lie at z = 3, 6 and 9, so the box with the lowest index that the mask admits is
    // the nearest hit.
    boxes[i]->transform().setPosition({0, 0, 3.0f * float(i + 1)});
    boxes[i]->AddComponent<BoxCollider>();
  }
  struct Case {
    int mask;
    int expected;  // index of the box hit, -1 for none
  };
  // Bit n of a mask admits layer n. For example, ~(1 << 5) drops the box on layer 5, so the ray
  // passes through it and meets box 1 on layer 0. Layer 3 holds no box, and a mask of 0 admits no
  // layer.
  const Case cases[] = {
      {Physics::kAllLayers, 0},
      {Physics::kDefaultRaycastLayers, 0},
      {1 << 5, 0},
      {1 << 0, 1},
      {~(1 << 5), 1},
      {1 << Physics::kIgnoreRaycastLayer, 2},
      {1 << 3, -1},
      {0, -1},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask);
    if (c.expected < 0) {
      EXPECT_FALSE(found) << "mask " << c.mask;
      // The hit is new in each round, so this shows that a miss leaves the collider null.
      EXPECT_EQ(hit.collider, nullptr);
    } else {
      ASSERT_TRUE(found) << "mask " << c.mask;
      EXPECT_EQ(hit.sceneObject(), boxes[c.expected]) << "mask " << c.mask;
    }
  }
  // The default layers leave out only the ignore-raycast layer.
  boxes[0]->setLayer(Physics::kIgnoreRaycastLayer);
  boxes[1]->setLayer(Physics::kIgnoreRaycastLayer);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // Layer 31 is the top bit of a 32-bit mask and the sign bit of an int; the default mask has to
  // include it as well.
  boxes[2]->setLayer(31);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Raycast, MaxDistanceAndNearestHit) {
  // The far sphere is created first, so returning the first collider found instead of the nearest
  // would fail.
  SceneObject* far = SceneObject::Create("Far");
  far->transform().setPosition({0, 0, 10});
  far->AddComponent<SphereCollider>();
  SceneObject* near = SceneObject::Create("Near");
  near->transform().setPosition({0, 0, 5});
  near->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.sceneObject(), near);
  // The near sphere has its centre at 5 and radius 0.5, so its surface is at 4.5. The direction of
  // length 2 must not halve that. The limits 4.4 and 4.6 below fall just short of the surface and
  // just past it.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
}

TEST_F(Raycast, OnlyActiveEnabledCollidersAreHit) {
  SceneObject* box = SceneObject::Create("Box");
  box->transform().setPosition({0, 0, 5});
  auto* collider = box->AddComponent<BoxCollider>();
  const Vector3 o(0, 0, 0), d(0, 0, 1);
  EXPECT_TRUE(Physics::Raycast(o, d));
  collider->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast(o, d));
  collider->setEnabled(true);
  EXPECT_TRUE(Physics::Raycast(o, d));
  box->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(o, d));
  // Made active again first, so that the miss below comes from destroying the collider and not
  // from the inactive object.
  box->SetActive(true);
  SceneObject::Destroy(collider);
  engine.Step(0.02f);
  EXPECT_FALSE(Physics::Raycast(o, d));
  // The world has to drop its entry for the collider, not merely skip it during casts.
  EXPECT_EQ(physics->colliderCount(), 0);
}

TEST_F(Raycast, FollowsTheTransformAtTheMomentOfTheCast) {
  SceneObject* box = SceneObject::Create("Box");
  box->AddComponent<BoxCollider>();
  // Moved after the collider was added, so a pose stored at that moment would be out of date for
  // both casts.
  box->transform().setPosition({4, 0, 5});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  box->transform().setPosition({0, 0, 5});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "no simulation step is needed";
}

TEST_F(Raycast, PrimitiveShapesReportSurfacePointAndNormal) {
  struct Case {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    Vector3 point;
    Vector3 normal;
  };
  // Box: 2 x 1 x 1 at x=10, rotated 90 degrees about y so its long side lies along z.
  SceneObject* box = SceneObject::Create("Box");
  box->transform().setPosition({10, 0, 0});
  box->transform().setEulerAngles({0, 90, 0});
  // After the turn the box reaches from z = -1 to 1 but only 0.5 to each side in x. The "box top"
  // ray at z = 0.8 therefore hits only if the rotation is applied; unrotated, the box would end at
  // z = 0.5.
  box->AddComponent<BoxCollider>()->setSize({2, 1, 1});
  // Sphere: radius 0.5 scaled by 2 at x=20.
  SceneObject* sphere = SceneObject::Create("Sphere");
  sphere->transform().setPosition({20, 0, 0});
  sphere->transform().setLocalScale({2, 2, 2});
  sphere->AddComponent<SphereCollider>();
  // Capsule: radius 0.5, height 3 along y, at x=30.
  SceneObject* capsule = SceneObject::Create("Capsule");
  capsule->transform().setPosition({30, 0, 0});
  auto* cap = capsule->AddComponent<CapsuleCollider>();
  // The height includes the caps: the capsule spans y = -1.5 to 1.5, and with radius 0.5 its
  // straight part spans -1 to 1. The ray at y = 0.9 thus still meets the body, and the axial rays
  // meet the tips.
  cap->setHeight(3);
  const Case cases[] = {
      {"box side", {10, 0, -5}, {0, 0, 1}, {10, 0, -1}, {0, 0, -1}},
      {"box top", {10, 5, 0.8f}, {0, -1, 0}, {10, 0.5f, 0.8f}, {0, 1, 0}},
      {"sphere", {20, 0, -5}, {0, 0, 1}, {20, 0, -1}, {0, 0, -1}},
      {"sphere from the side", {15, 0, 0}, {1, 0, 0}, {19, 0, 0}, {-1, 0, 0}},
      {"capsule body", {30, 0.9f, -5}, {0, 0, 1}, {30, 0.9f, -0.5f}, {0, 0, -1}},
      {"capsule cap", {30, 5, 0}, {0, -1, 0}, {30, 1.5f, 0}, {0, 1, 0}},
      {"capsule along its axis from below", {30, -5, 0}, {0, 1, 0}, {30, -1.5f, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.name;
    ExpectNear(hit.point, c.point);
    ExpectNear(hit.normal, c.normal);
    EXPECT_NEAR(hit.distance, glm::distance(c.origin, c.point), 1e-4f) << c.name;
    // Boxes, spheres and capsules have no triangles, which is reported as -1.
    EXPECT_EQ(hit.triangleIndex, -1) << c.name;
  }
  // Rays that pass beside each shape, and rays starting inside them.
  EXPECT_FALSE(Physics::Raycast({10.6f, 0, -5}, {0, 0, 1}));
  // The scaled sphere has radius 1 and ends at x = 21, so this ray passes 0.01 beside it. The next
  // one passes 0.01 above the capsule's tip.
  EXPECT_FALSE(Physics::Raycast({21.01f, 0, -5}, {0, 0, 1}));
  EXPECT_FALSE(Physics::Raycast({30, 1.51f, -5}, {0, 0, 1}));
  // This ray and the two after it start at a shape's centre and end before reaching its surface,
  // which is 1, 1 and 0.5 away. Reporting the starting point itself as a hit would fail here.
  EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, 0.5f));
  EXPECT_FALSE(Physics::Raycast({20, 0, 0}, {0, 1, 0}, 0.5f));
  EXPECT_FALSE(Physics::Raycast({30, 0, 0}, {0, 0, 1}, 0.4f));
}

// A vertical strip of two quads, y = 0..2, skinned to a bottom and a top bone.
struct SkinnedStrip {
  SceneObject* model{nullptr};
  SceneObject* bottom{nullptr};
  SceneObject* top{nullptr};
  std::shared_ptr<Mesh> mesh;
};

// The objects form a chain, model to bottom to top. Moving the model carries the whole strip,
// while moving the top bone bends it.
SkinnedStrip MakeSkinnedStrip() {
  SkinnedStrip s;
  s.model = SceneObject::Create("Strip");
  s.bottom = SceneObject::Create("Bottom", &s.model->transform());
  s.top = SceneObject::Create("Top", &s.bottom->transform());
  s.top->transform().setLocalPosition({0, 1, 0});
  s.mesh = Mesh::Create("Strip");
  s.mesh->setVertices({{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {-0.5f, 2, 0}, {0.5f, 2, 0}});
  s.mesh->setUv({{0, 0}, {1, 0}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}});
  // Triangles 0 and 1 form the lower quad, 2 and 3 the upper one; the tests identify parts of the
  // strip by these numbers.
  s.mesh->setTriangles({0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5});
  // The bottom row follows bone 0 and the top row bone 1, while the middle row takes half of each.
  // Slots with weight 0 have no effect, whatever index they hold.
  const std::vector<BoneIndices> bones{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  const std::vector<Vector4> weights{{1, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  s.mesh->setBoneWeights(bones, weights);
  // Taken while the model still stands at the origin, where world space and model space agree.
  // Moving the model or a bone before this line would bake that move into the bind poses and shift
  // the skinned result.
  s.mesh->setBindposes({glm::inverse(s.bottom->transform().localToWorldMatrix()), glm::inverse(s.top->transform().localToWorldMatrix())});
  auto* renderer = s.model->AddComponent<SkinnedMeshRenderer>();
  renderer->setSharedMesh(s.mesh);
  // The order has to match the bone indices and the bind poses: 0 is the bottom, 1 the top.
  renderer->setBones({s.bottom, s.top});
  s.model->AddComponent<MeshCollider>();
  return s;
}

TEST_F(Raycast, SkinnedModelIsHitWhereItIsDrawnInANonRestPose) {
  SkinnedStrip s = MakeSkinnedStrip();
  s.model->transform().setPosition({0, 0, 2});
  // At rest the top quad is straight above the bottom one.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1.9f, 0}, {0, 0, 1}, hit));
  // Either triangle of the upper quad is accepted.
  EXPECT_GE(hit.triangleIndex, 2);

  // Move the top bone 3 to the right: the top row follows fully, the middle row half way.
  s.top->transform().setLocalPosition({3, 1, 0});
  // The top row now spans x = 2.5 to 3.5 and the middle row 1 to 2, so nothing is left at x = 0.
  EXPECT_FALSE(Physics::Raycast({0, 1.9f, 0}, {0, 0, 1})) << "nothing is drawn there any more";

  // Aim at the middle of posed triangle 2 (corners 2, 4, 3).
  const Vector3 p2(-0.5f + 1.5f, 1, 2), p4(-0.5f + 3, 2, 2), p3(0.5f + 1.5f, 1, 2);
  const Vector3 centroid = (p2 + p4 + p3) / 3.0f;
  ASSERT_TRUE(Physics::Raycast(centroid - Vector3(0, 0, 2), {0, 0, 1}, hit));
  EXPECT_EQ(hit.triangleIndex, 2);
  ExpectNear(hit.point, centroid);
  // At the centroid each corner weighs one third, so the coordinate is the plain mean, (1/3, 2/3).
  const Vector2 uv = (Vector2(0, 0.5f) + Vector2(0, 1) + Vector2(1, 0.5f)) / 3.0f;
  EXPECT_NEAR(hit.textureCoord.x, uv.x, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, uv.y, 1e-4f);

  // And back: the cast follows every new pose.
  s.top->transform().setLocalPosition({0, 1, 0});
  EXPECT_TRUE(Physics::Raycast({0, 1.9f, 0}, {0, 0, 1}));
}

TEST_F(Raycast, BadInputHitsNothingAndDoesNotCrash) {
  // Degenerate meshes: collinear corners, indices out of range, no triangles at all.
  auto flat = Mesh::Create("Flat");
  flat->setVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}});
  // In order: three corners on one line, a triangle shrunk to a point because vertex 3 equals
  // vertex 0, and indices 7 and 9 with only four vertices present.
  flat->setTriangles({0, 1, 2, 0, 3, 3, 0, 7, 9});
  auto empty = Mesh::Create("Empty");
  for (const auto& mesh : {flat, empty}) {
    SceneObject* o = SceneObject::Create(mesh->name());
    o->transform().setPosition({0.5f, 0, 3});
    o->AddComponent<MeshCollider>()->setSharedMesh(mesh);
  }
  SceneObject::Create("NoMesh")->AddComponent<MeshCollider>();
  // A collapsed box.
  SceneObject* squashed = SceneObject::Create("Squashed");
  squashed->transform().setPosition({0, 0, 6});
  squashed->transform().setLocalScale({0, 0, 0});
  squashed->AddComponent<BoxCollider>();

  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0.5f, 0, 0}, {0, 0, 1}, hit));
  // The repeated cast is what gives the warning count below its meaning: a warning per cast would
  // exceed 3.
  EXPECT_FALSE(Physics::Raycast({0.5f, 0, 0}, {0, 0, 1}, hit));
  // A zero vector has no direction to normalize, comparisons with NaN are false, and a negative
  // limit leaves no ray. Each has to end as a miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {NAN, 0, 1}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
  EXPECT_TRUE(Log::Contains("the mesh \"Flat\" has no usable triangles"));
  EXPECT_TRUE(Log::Contains("the mesh \"Empty\" has no usable triangles"));
  EXPECT_TRUE(Log::Contains("MeshCollider on \"NoMesh\" has no mesh"));
  EXPECT_EQ(WarningCount(), 3) << "each is reported once, not per cast";
  RunSeconds(0.1f);  // the simulation takes them too
}

TEST(RaycastWithoutWorld, ReportsNoHit) {
  Engine engine;
  test::LogCapture log;
  SceneObject::Create("Box")->AddComponent<BoxCollider>();
  RaycastHit hit;
  // The ray points straight at the box, so with the fixture's setup it would be a hit. With just
  // an Engine the call still has to return false.
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
}

}  // namespace
}  // namespace sp
