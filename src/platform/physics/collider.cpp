/*
 * Ties a collider's enabled state to its membership in the current PhysicsWorld and wraps the
 * shape-specific ray test. m_registered records whether joining succeeded, so removal and change
 * notices are sent only after a successful Add.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/run_reset.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace sp {

namespace {
bool g_warnedNoWorld{false};
// Lets the missing-world warning appear once per run instead of once per process.
[[maybe_unused]] const bool kReset = RunReset::Add([] { g_warnedNoWorld = false; });
}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // Negated so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0)) return false;
  RaycastHit h;
  if (!RaycastShape(ray, maxDistance, h) || !(h.distance <= maxDistance)) return false;
  // The shape tests leave the collider unset. The caller's hit is written only on success.
  h.collider = const_cast<Collider*>(this);
  hit = h;
  return true;
}

void Collider::OnEnabled() {
  PhysicsWorld* world = PhysicsWorld::current();
  if (!world) {
    if (!g_warnedNoWorld)
      Log::Warning("Collider on \"{}\" has no PhysicsWorld to join; add one with engine.AddSystem before loading scenes.",
                   sceneObject().path());
    g_warnedNoWorld = true;
    return;
  }
  world->Add(this);
  m_registered = true;
}

void Collider::OnDisabled() {
  if (!m_registered) return;
  m_registered = false;
  if (PhysicsWorld* world = PhysicsWorld::current()) world->Remove(this);
}

void Collider::ShapeChanged() {
  if (!m_registered) return;
  if (PhysicsWorld* world = PhysicsWorld::current()) world->MarkChanged(sceneObject());
}

}  // namespace sp
