#pragma once
// Queries against the colliders of the running PhysicsWorld. Layer masks have one bit per layer
// (bit n = layer n); a collider's layer is its scene object's layer (0-31).
#include <limits>

#include "platform/core/geometry.h"
#include "platform/core/math.h"
#include "platform/physics/raycast_hit.h"

namespace sp {

class SceneObject;

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;  // objects there are left out of default ray casts
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit along the ray within maxDistance; false (hit cleared) when there is none, no world,
  // or a direction of zero length. The direction need not be unit length. Colliders on `ignore` are
  // left out: a ray cast from inside an object must not meet that object's own mesh from within.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, const SceneObject* ignore = nullptr);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      const SceneObject* ignore = nullptr);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);

  static Vector3 gravity();  // (0, -9.81, 0) unless set
  static void setGravity(Vector3 g);
};

}  // namespace sp
