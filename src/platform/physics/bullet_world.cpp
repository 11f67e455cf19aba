/*
 * Wraps a Bullet dynamics world behind plain body handles. Create turns a BodySpec into collision
 * shapes under one compound, wraps them in a collision object or rigid body and adds that to the
 * world; the setters and getters then work on the handle, and Step advances the simulation. Bullet
 * keeps raw pointers to shapes, triangle data and objects, so each BulletBody owns all that its
 * object refers to. A handle stays valid until it is passed to Destroy, which takes it out of the
 * world before freeing it.
 */
#include "platform/physics/bullet_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// Bullet's quaternion constructor takes w last, this one takes it first.
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

constexpr float kFriction = 0.6f;
constexpr float kSleepThreshold = 0.1f;  // m/s and rad/s held for two seconds before a body sleeps

}  // namespace

// Members are destroyed in reverse order, so the object goes before the shapes it points to, and
// the compound root before its children.
struct BulletBody {
  BodySpec::Kind kind{BodySpec::Kind::Static};
  std::vector<std::unique_ptr<btCollisionShape>> children{};
  std::unique_ptr<btCollisionShape> root{};
  // Triangle data Bullet reads in place for the lifetime of its mesh shapes.
  std::vector<std::vector<float>> meshVertices{};
  std::vector<std::vector<int>> meshIndices{};
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshArrays{};
  std::unique_ptr<btCollisionObject> object{};
  // True when object is a btRigidBody (dynamic or kinematic); the casts and the way of removal
  // depend on it.
  bool rigid{false};
};

// The world is built on pointers to the members above it, so it must stay declared after them: it
// is then constructed last and destroyed before them.
struct BulletWorld::State {
  btDefaultCollisionConfiguration config{};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase{};
  btSequentialImpulseConstraintSolver solver{};
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btVector3 gravity{0, -9.81f, 0};
};

BulletWorld::BulletWorld() : m_state(std::make_unique<State>()) { m_state->world.setGravity(m_state->gravity); }

BulletWorld::~BulletWorld() = default;

namespace {

// Scaled copy of a mesh part without its unusable triangles; false when none is left.
bool CopyMesh(const ColliderShape& part, Vector3 scale, std::vector<float>& verts, std::vector<int>& idx) {
  verts.clear();
  idx.clear();
  verts.reserve(part.vertices.size() * 3);
  // Every vertex is copied, even one no triangle uses, so the part's indices stay valid unchanged.
  for (Vector3 v : part.vertices) {
    const Vector3 s = v * scale;
    verts.insert(verts.end(), {s.x, s.y, s.z});
  }
  const size_t n = part.vertices.size();
  for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
    const uint32_t a = part.triangles[t], b = part.triangles[t + 1], c = part.triangles[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    const btVector3 pa(verts[a * 3], verts[a * 3 + 1], verts[a * 3 + 2]);
    const btVector3 pb(verts[b * 3], verts[b * 3 + 1], verts[b * 3 + 2]);
    const btVector3 pc(verts[c * 3], verts[c * 3 + 1], verts[c * 3 + 2]);
    // Squared length of the cross product, which is (2 * area) squared: a right triangle with legs
    // of 0.1 gives 0.01 * 0.01 = 0.0001. The negated test below also rejects NaN, and isfinite
    // rejects overflow.
    const btScalar area2 = (pb - pa).cross(pc - pa).length2();
    if (!(area2 > 0) || !std::isfinite(area2)) continue;
    idx.insert(idx.end(), {int(a), int(b), int(c)});
  }
  return !idx.empty();
}

}  // namespace

BulletBody* BulletWorld::Create(const BodySpec& spec) {
  auto body = std::make_unique<BulletBody>();
  body->kind = spec.kind;
  // Extents use the scale's magnitude, so a negative scale cannot produce negative sizes.
  const Vector3 scale = glm::abs(spec.scale);
  const bool dynamic = spec.kind == BodySpec::Kind::Dynamic;

  auto compound = std::make_unique<btCompoundShape>();
  for (const ColliderShape& part : spec.parts) {
    std::unique_ptr<btCollisionShape> shape;
    switch (part.kind) {
      case ColliderShape::Kind::Box: {
        const Vector3 half = glm::max(part.size * scale * 0.5f, Vector3(1e-4f));
        // The margin is a fifth of the smallest half extent, up to 0.04: a half extent of 0.05
        // gives 0.01, and from 0.2 upwards it stays 0.04.
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The default margin would round off small boxes visibly.
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        shape = std::move(box);
        break;
      }
      case ColliderShape::Kind::Sphere:
        // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2, 1)
        // becomes 1.
        shape = std::make_unique<btSphereShape>(std::max(1e-4f, part.radius * std::max({scale.x, scale.y, scale.z})));
        break;
      case ColliderShape::Kind::Capsule: {
        const int axis = std::clamp(part.direction, 0, 2);
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = std::max(1e-4f, part.radius * across);
        // The part's height includes both caps, while Bullet wants only the length between the cap
        // centers: height 2 with r = 0.5 gives 1. A capsule shorter than its two caps becomes a
        // sphere.
        const float cylinder = std::max(0.0f, part.height * scale[axis] - 2 * r);
        if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        break;
      }
      case ColliderShape::Kind::Mesh: {
        std::vector<float> verts;
        std::vector<int> idx;
        // Leaving the switch without a shape makes the loop skip this part; the other parts still
        // count.
        if (!CopyMesh(part, scale, verts, idx)) break;
        if (dynamic) {
          // Moving triangle soups do not collide reliably; a moving mesh collides as its convex hull.
          btConvexHullComputer hull;
          hull.compute(verts.data(), 3 * sizeof(float), int(verts.size() / 3), 0, 0);
          // Fewer than four points enclose no volume.
          if (hull.vertices.size() < 4) break;
          auto convex = std::make_unique<btConvexHullShape>();
          // Passing false puts off the bounds update, so recalcLocalAabb must follow the last
          // point. The shape copies the points, so verts may go out of scope.
          for (int i = 0; i < hull.vertices.size(); ++i) convex->addPoint(hull.vertices[i], false);
          convex->recalcLocalAabb();
          shape = std::move(convex);
          break;
        }
        // The outer vectors may grow for later mesh parts, but moving an inner vector keeps its
        // heap buffer, so the addresses given to Bullet below stay valid.
        body->meshVertices.push_back(std::move(verts));
        body->meshIndices.push_back(std::move(idx));
        const auto& v = body->meshVertices.back();
        const auto& ix = body->meshIndices.back();
        btIndexedMesh mesh;
        mesh.m_numTriangles = int(ix.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(ix.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = int(v.size() / 3);
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(v.data());
        mesh.m_vertexStride = 3 * sizeof(float);
        mesh.m_vertexType = PHY_FLOAT;
        auto array = std::make_unique<btTriangleIndexVertexArray>();
        array->addIndexedMesh(mesh, PHY_INTEGER);
        // The constructor builds its tree from the triangles right away, so the array has to be
        // filled by now. The shape keeps the raw pointer, hence the move into meshArrays.
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        body->meshArrays.push_back(std::move(array));
        break;
      }
    }
    if (!shape) continue;
    btTransform local;
    local.setIdentity();
    // Uses the signed scale: with -2 on x, a center at x = 1 goes to x = -2.
    local.setOrigin(ToBt(part.center * spec.scale));
    // The compound does not own its child shapes; children does.
    compound->addChildShape(local, shape.get());
    body->children.push_back(std::move(shape));
  }

  if (body->children.empty()) {
    // A static body without usable shapes has nothing to collide with, so callers must expect
    // nullptr here.
    if (!dynamic && spec.kind != BodySpec::Kind::Kinematic) return nullptr;
    body->root = std::make_unique<btEmptyShape>();  // a rigid body without colliders still moves
  } else {
    body->root = std::move(compound);
  }

  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(ToBt(spec.position));
  pose.setRotation(ToBt(spec.rotation));

  if (spec.kind == BodySpec::Kind::Static) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(body->root.get());
    object->setWorldTransform(pose);
    object->setFriction(kFriction);
    // The mask leaves out the static group, so static bodies are not paired with each other.
    m_state->world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    body->object = std::move(object);
  } else {
    // Bullet reads mass 0 as immovable, which suits kinematic bodies; the lower bound keeps a
    // dynamic body from turning static.
    const float mass = dynamic ? std::max(1e-4f, spec.mass) : 0.0f;
    btVector3 inertia(0, 0, 0);
    // Zero inertia counts as infinite, so contacts cannot turn the body. The empty shape has no
    // inertia to calculate.
    if (dynamic && !spec.freezeRotation && !body->children.empty()) body->root->calculateLocalInertia(mass, inertia);
    // There is no motion state: poses are written to and read from the body's world transform
    // directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->root.get(), inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearDamping = std::clamp(spec.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(spec.angularDrag, 0.0f, 1.0f);
    info.m_linearSleepingThreshold = kSleepThreshold;
    info.m_angularSleepingThreshold = kSleepThreshold;
    auto rb = std::make_unique<btRigidBody>(info);
    if (!dynamic) {
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A kinematic body must stay awake so that Step picks up the poses set on it.
      rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
      if (spec.freezeRotation) rb->setAngularFactor(0);
      if (body->children.empty()) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      if (!spec.useGravity) rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    // The flags above must be set before this call, which reads them to choose the collision group
    // and whether to apply the world's gravity.
    m_state->world.addRigidBody(rb.get());
    if (dynamic) {
      rb->setGravity(spec.useGravity ? m_state->gravity : btVector3(0, 0, 0));
      rb->setLinearVelocity(ToBt(spec.velocity));
      rb->setAngularVelocity(ToBt(spec.angularVelocity));
    }
    body->object = std::move(rb);
    body->rigid = true;
  }
  return body.release();
}

void BulletWorld::Destroy(BulletBody* body) {
  if (!body) return;
  // The world still points to the object, so it has to be removed before the delete.
  if (body->rigid) m_state->world.removeRigidBody(static_cast<btRigidBody*>(body->object.get()));
  else m_state->world.removeCollisionObject(body->object.get());
  delete body;
}

void BulletWorld::SetPose(BulletBody* body, Vector3 position, Quaternion rotation) {
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(ToBt(position));
  pose.setRotation(ToBt(rotation));
  // A kinematic body keeps its old interpolation pose, from which the next step derives its
  // velocity: 0.1 m moved before a 0.02 s step pushes others at 5 m/s.
  body->object->setWorldTransform(pose);
  if (body->kind == BodySpec::Kind::Dynamic) {
    // A teleport, not a move: no velocity is made up from the jump.
    body->object->setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise hang at its new place.
    body->object->activate(true);
  }
  // Updates the broadphase bounds at once instead of at the next Step.
  if (body->kind == BodySpec::Kind::Static) m_state->world.updateSingleAabb(body->object.get());
}

void BulletWorld::GetPose(const BulletBody* body, Vector3& position, Quaternion& rotation) const {
  const btTransform& pose = body->object->getWorldTransform();
  position = FromBt(pose.getOrigin());
  rotation = FromBt(pose.getRotation());
}

void BulletWorld::SetVelocity(BulletBody* body, Vector3 linear, Vector3 angular) {
  if (body->kind != BodySpec::Kind::Dynamic) return;
  auto* rb = static_cast<btRigidBody*>(body->object.get());
  rb->setLinearVelocity(ToBt(linear));
  rb->setAngularVelocity(ToBt(angular));
  // Setting zero velocity does not wake a sleeping body.
  if (linear != Vector3(0) || angular != Vector3(0)) rb->activate(true);
}

void BulletWorld::GetVelocity(const BulletBody* body, Vector3& linear, Vector3& angular) const {
  // A plain collision object has no velocity, and the cast below would be invalid for it.
  if (!body->rigid) {
    linear = angular = Vector3(0);
    return;
  }
  const auto* rb = static_cast<const btRigidBody*>(body->object.get());
  linear = FromBt(rb->getLinearVelocity());
  angular = FromBt(rb->getAngularVelocity());
}

void BulletWorld::SetUseGravity(BulletBody* body, bool on) {
  if (body->kind != BodySpec::Kind::Dynamic) return;
  auto* rb = static_cast<btRigidBody*>(body->object.get());
  // The flag decides whether later world gravity changes reach this body; setGravity below sets
  // its current pull. Both must change together.
  if (on) rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb->setGravity(on ? m_state->gravity : btVector3(0, 0, 0));
  // A sleeping body would not start to fall when its gravity comes back.
  rb->activate(true);
}

void BulletWorld::SetGravity(Vector3 g) {
  // Kept as well because Create and SetUseGravity give this value to single bodies.
  m_state->gravity = ToBt(g);
  m_state->world.setGravity(m_state->gravity);  // bodies that opted out keep theirs
}

// A sleeping body stays put until something activates it, even when its support is gone.
void BulletWorld::WakeAll() {
  auto& objects = m_state->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (!objects[i]->isStaticOrKinematicObject()) objects[i]->activate(true);
}

// With 0 as the substep limit Bullet takes a single step of exactly this length, without fixed
// substeps or interpolation, so the caller sets the step size; a length of zero simulates nothing.
void BulletWorld::Step(float seconds) { m_state->world.stepSimulation(seconds, 0); }

}  // namespace sp
