#pragma once
// What a ray cast reports about the nearest surface it met.
#include "platform/core/math.h"

namespace sp {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
  Collider* collider{nullptr};          // valid until that collider is destroyed; keep a Ref to hold on to it
  Vector3 point{0, 0, 0};               // world
  Vector3 normal{0, 0, 0};              // world, unit, facing back towards the ray's origin
  float distance{0};                    // world units from the ray's origin
  int triangleIndex{-1};                // mesh colliders: index into the mesh's triangle list; -1 otherwise
  Vector3 barycentricCoordinate{0, 0, 0};  // mesh colliders: weights of the triangle's three corners
  Vector2 textureCoord{0, 0};           // mesh colliders: interpolated first texture coordinate

  SceneObject* sceneObject() const;     // the collider's object, or nullptr without a hit
  Transform* transform() const;
  Rigidbody* rigidbody() const;         // on the collider's object, or nullptr
};

}  // namespace sp
