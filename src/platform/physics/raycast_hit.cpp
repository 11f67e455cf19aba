/*
 * Follows a hit's collider to the scene parts around it, giving nullptr from each lookup when the
 * ray met nothing and collider is null.
 */
#include "platform/physics/raycast_hit.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace sp {

SceneObject* RaycastHit::sceneObject() const { return collider ? &collider->sceneObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace sp
