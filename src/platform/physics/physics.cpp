/*
 * Checks and normalizes ray queries before passing them to the current PhysicsWorld, and holds the
 * gravity setting. Setting gravity only stores it; the world compares it with its own copy before
 * stepping.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/core/run_reset.h"
#include "platform/physics/physics_world.h"

namespace sp {

namespace {
constexpr Vector3 kEarthGravity{0, -9.81f, 0};
Vector3 g_gravity{kEarthGravity};
// Keeps gravity set in one run from leaking into the next.
[[maybe_unused]] const bool kReset = RunReset::Add([] { g_gravity = kEarthGravity; });
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      const SceneObject* ignore) {
  // Cleared before any early return, so a failed cast never leaves an older hit behind.
  hit = RaycastHit{};
  const PhysicsWorld* world = PhysicsWorld::current();
  const float length = glm::length(direction);
  if (!world || !(length > 0) || !std::isfinite(length) || !(maxDistance >= 0)) return false;
  const Vector3 o = origin;
  if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z)) return false;
  // Dividing by the length keeps maxDistance in world units: direction (0, 0, 5) with a limit of
  // 10 reaches 10 units, not 50.
  return world->Raycast(origin, direction / length, hit, maxDistance, layerMask, ignore);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, const SceneObject* ignore) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, ignore);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

Vector3 Physics::gravity() { return g_gravity; }
void Physics::setGravity(Vector3 g) { g_gravity = g; }

}  // namespace sp
