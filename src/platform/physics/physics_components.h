#pragma once
namespace sp {
// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody.
void RegisterPhysicsComponents();
}  // namespace sp
