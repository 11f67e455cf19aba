#pragma once
// Base of the box, sphere, capsule and mesh colliders: a shape on a scene object that ray casts
// hit and rigid bodies collide with. It joins the PhysicsWorld while active and enabled; its
// layer is its object's layer. Without a Rigidbody on the object it is static and simply follows
// its transform.
#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/raycast_hit.h"

namespace sp {

class Rigidbody;

class Collider : public Component {
 public:
  int layer() const { return sceneObject().layer(); }
  Rigidbody* attachedRigidbody() const;
  // This collider alone; direction unit length. Rays starting inside a box, sphere or capsule do not hit it.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  virtual ColliderShape shape() const = 0;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void ShapeChanged();  // the simulation remakes the body at its next step
  virtual bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

 private:
  bool m_registered{false};
};

}  // namespace sp
