/*
 * Keeps one Body per scene object, gathering its colliders and rigid body, and mirrors it into
 * Bullet. Registration and shape changes merely mark a Body dirty; the Bullet body is made later,
 * when OnPhysics has a full step to run. That call syncs transforms in, steps, then writes dynamic
 * bodies back. Ray casts bypass Bullet and ask the registered colliders directly, so they see an
 * object even before its body exists.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace sp {

namespace {
PhysicsWorld* g_current{nullptr};
}

PhysicsWorld::PhysicsWorld() : m_bullet(std::make_unique<BulletWorld>()) {
  m_gravity = Physics::gravity();
  m_bullet->SetGravity(m_gravity);
  SP_CHECK(!g_current, , "A second PhysicsWorld was made while one runs; colliders keep joining the first. Add one PhysicsWorld per Engine.");
  g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Bodies go while m_bullet is still alive, since it is what destroys them.
  for (auto& body : m_bodies) m_bullet->Destroy(body->handle);
  m_bodies.clear();
  m_lookup.clear();
  // A surplus world that never became current must not unset the one that is.
  if (g_current == this) g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return g_current; }

void PhysicsWorld::setFixedDeltaTime(float seconds) { m_fixedDeltaTime = std::clamp(seconds, 0.001f, 0.1f); }

PhysicsWorld::Body& PhysicsWorld::BodyOf(SceneObject& object) {
  if (Body* b = Find(object)) return *b;
  // Each Body is allocated on its own, so the raw pointers in m_lookup stay valid when the vector
  // grows.
  m_bodies.push_back(std::make_unique<Body>());
  Body* b = m_bodies.back().get();
  b->object = &object;
  m_lookup[&object] = b;
  return *b;
}

PhysicsWorld::Body* PhysicsWorld::Find(const SceneObject& object) const {
  auto it = m_lookup.find(&object);
  return it == m_lookup.end() ? nullptr : it->second;
}

void PhysicsWorld::DropIfEmpty(SceneObject& object) {
  Body* body = Find(object);
  if (!body) return;
  // Something still uses this object, so its body is remade from what is left instead of dropped.
  if (!body->colliders.empty() || body->rigidbody) {
    body->dirty = true;
    return;
  }
  m_bullet->Destroy(body->handle);
  if (body->handle) m_bullet->WakeAll();  // whatever rested on it must notice
  m_lookup.erase(&object);
  std::erase_if(m_bodies, [&](const std::unique_ptr<Body>& b) { return b.get() == body; });
}

void PhysicsWorld::Add(Collider* c) {
  m_colliders.push_back(c);
  Body& body = BodyOf(c->sceneObject());
  body.colliders.push_back(c);
  body.dirty = true;
}

void PhysicsWorld::Remove(Collider* c) {
  std::erase(m_colliders, c);
  Body* body = Find(c->sceneObject());
  if (!body) return;
  std::erase(body->colliders, c);
  DropIfEmpty(c->sceneObject());
}

void PhysicsWorld::Add(Rigidbody* r) {
  Body& body = BodyOf(r->sceneObject());
  if (body.rigidbody && body.rigidbody != r)
    Log::Warning("\"{}\" has more than one Rigidbody; only the last one enabled moves it.", r->sceneObject().path());
  body.rigidbody = r;
  body.dirty = true;
}

void PhysicsWorld::Remove(Rigidbody* r) {
  Body* body = Find(r->sceneObject());
  // A Rigidbody already replaced by a later one must not detach its successor.
  if (!body || body->rigidbody != r) return;
  body->rigidbody = nullptr;
  DropIfEmpty(r->sceneObject());
}

void PhysicsWorld::MarkChanged(SceneObject& object) {
  if (Body* body = Find(object)) body->dirty = true;
}

void PhysicsWorld::PushVelocity(Rigidbody& r) {
  Body* body = Find(r.sceneObject());
  // A dirty body needs no push, because Rebuild copies the velocities from the Rigidbody anyway.
  if (!body || body->rigidbody != &r || !body->handle || body->dirty) return;
  m_bullet->SetVelocity(body->handle, r.m_velocity, r.m_angularVelocity);
}

void PhysicsWorld::PushGravity(Rigidbody& r) {
  Body* body = Find(r.sceneObject());
  if (!body || body->rigidbody != &r || !body->handle || body->dirty) return;
  m_bullet->SetUseGravity(body->handle, r.m_useGravity);
}

void PhysicsWorld::Rebuild(Body& body) {
  m_bullet->Destroy(body.handle);
  body.handle = nullptr;
  const Transform& t = body.object->transform();
  BodySpec spec;
  spec.position = t.position();
  spec.rotation = t.rotation();
  spec.scale = t.lossyScale();
  // Mesh parts hold views into mesh memory, so Create has to follow while those meshes are
  // unchanged.
  for (Collider* c : body.colliders) spec.parts.push_back(c->shape());
  if (Rigidbody* r = body.rigidbody) {
    spec.kind = r->m_isKinematic ? BodySpec::Kind::Kinematic : BodySpec::Kind::Dynamic;
    spec.mass = r->m_mass;
    spec.drag = r->m_drag;
    spec.angularDrag = r->m_angularDrag;
    spec.useGravity = r->m_useGravity;
    spec.freezeRotation = r->m_freezeRotation;
    spec.velocity = r->m_velocity;
    spec.angularVelocity = r->m_angularVelocity;
  }
  body.handle = m_bullet->Create(spec);
  body.dynamic = spec.kind == BodySpec::Kind::Dynamic;
  // Recording the pose just used stops the next sync from taking it for a move by game code. The
  // handle may be nullptr here, for a static body without usable parts, and clearing dirty avoids
  // retrying until something changes.
  body.position = spec.position;
  body.rotation = spec.rotation;
  body.scale = spec.scale;
  body.dirty = false;
}

void PhysicsWorld::SyncFromTransforms() {
  if (Physics::gravity() != m_gravity) {
    m_gravity = Physics::gravity();
    m_bullet->SetGravity(m_gravity);
  }
  bool staticMoved = false;
  for (auto& ptr : m_bodies) {
    Body& body = *ptr;
    const Transform& t = body.object->transform();
    // Scale is built into the shapes, so a new scale needs a rebuild where a new pose needs only
    // SetPose.
    if (body.dirty || t.lossyScale() != body.scale) {
      Rebuild(body);
      staticMoved = staticMoved || !body.dynamic;
      continue;
    }
    if (!body.handle) continue;
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (p == body.position && q == body.rotation) continue;
    m_bullet->SetPose(body.handle, p, q);
    body.position = p;
    body.rotation = q;
    // Kinematic bodies count here too, since anything resting on them must also wake.
    staticMoved = staticMoved || !body.dynamic;
  }
  // Sleeping bodies would not notice the ground moving away under them.
  if (staticMoved) m_bullet->WakeAll();
}

void PhysicsWorld::WriteBack() {
  for (auto& ptr : m_bodies) {
    Body& body = *ptr;
    if (!body.dynamic || !body.handle || !body.rigidbody) continue;
    Rigidbody& r = *body.rigidbody;
    // Velocities are copied before the pose test, so they stay current even when the body has not
    // moved.
    m_bullet->GetVelocity(body.handle, r.m_velocity, r.m_angularVelocity);
    Vector3 p;
    Quaternion q;
    m_bullet->GetPose(body.handle, p, q);
    // An unmoved body leaves its transform unwritten.
    if (p == body.position && q == body.rotation) continue;
    Transform& t = body.object->transform();
    t.setPosition(p);
    t.setRotation(q);
    // What the transform reads back, so rounding in its parent space does not look like a teleport.
    body.position = t.position();
    body.rotation = t.rotation();
  }
}

void PhysicsWorld::OnPhysics(float deltaTime) {
  if (!(deltaTime > 0)) return;
  m_accumulator += deltaTime;
  // Time carries over between frames: with 0.02 s steps, a 0.05 s frame runs two and leaves 0.01
  // s. Too short a total returns before the sync, so pending changes wait as well.
  if (m_accumulator < m_fixedDeltaTime) return;
  SyncFromTransforms();
  int steps = 0;
  while (m_accumulator >= m_fixedDeltaTime && steps < m_maxStepsPerFrame) {
    m_bullet->Step(m_fixedDeltaTime);
    m_accumulator -= m_fixedDeltaTime;
    ++steps;
  }
  // A long stall is not caught up on: the simulation slows down instead of spiralling.
  if (m_accumulator >= m_fixedDeltaTime) m_accumulator = 0;
  WriteBack();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           const SceneObject* ignore) const {
  const Ray ray{origin, direction};
  const uint32_t mask = uint32_t(layerMask);
  bool found = false;
  float best = maxDistance;
  RaycastHit candidate;
  for (Collider* c : m_colliders) {
    const int layer = c->layer();
    // The range test must precede the shift, which is undefined for counts outside 0 to 31.
    if (layer < 0 || layer > 31 || !((mask >> layer) & 1u) || &c->sceneObject() == ignore) continue;
    if (!c->Raycast(ray, candidate, best)) continue;
    // Each hit shortens the reach for the colliders after it: a hit at 6 limits the next to 6, and
    // one at 4 replaces it. On a tie the earlier collider stays. Testing found first lets a hit
    // exactly at maxDistance count.
    if (found && candidate.distance >= best) continue;
    hit = candidate;
    best = candidate.distance;
    found = true;
  }
  return found;
}

}  // namespace sp
