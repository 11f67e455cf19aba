/*
 * Registers the four collider types and Rigidbody with the shared component registry, each under
 * its class name. Callers need only this one function and no collider headers.
 */
#include "platform/physics/physics_components.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterPhysicsComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<BoxCollider>("BoxCollider");
  r.Register<SphereCollider>("SphereCollider");
  r.Register<CapsuleCollider>("CapsuleCollider");
  r.Register<MeshCollider>("MeshCollider");
  r.Register<Rigidbody>("Rigidbody");
}

}  // namespace sp
