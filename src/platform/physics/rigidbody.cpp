/*
 * Stores a body's settings and velocities and reports changes to the current physics world while
 * the body is registered there. The velocity and gravity setters call the world directly, while
 * the others go through Changed, which marks the scene object. OnEnabled registers the body and
 * OnDisabled ends that; outside this span the setters only store their value.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/scene/fields.h"

namespace sp {

// The velocities and m_registered are left out, being runtime state.
void Rigidbody::DescribeFields(Fields<Rigidbody>& f) {
  f.Field("m_mass", &Rigidbody::m_mass);
  f.Field("m_drag", &Rigidbody::m_drag);
  f.Field("m_angularDrag", &Rigidbody::m_angularDrag);
  f.Field("m_useGravity", &Rigidbody::m_useGravity);
  f.Field("m_isKinematic", &Rigidbody::m_isKinematic);
  f.Field("m_freezeRotation", &Rigidbody::m_freezeRotation);
}

void Rigidbody::setVelocity(Vector3 v) {
  m_velocity = v;
  if (PhysicsWorld* w = World()) w->PushVelocity(*this);
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  m_angularVelocity = w;
  // This w is the world and hides the vector parameter, which is already stored.
  if (PhysicsWorld* w = World()) w->PushVelocity(*this);
}

void Rigidbody::setUseGravity(bool on) {
  if (m_useGravity == on) return;
  m_useGravity = on;
  if (PhysicsWorld* w = World()) w->PushGravity(*this);
}

void Rigidbody::setIsKinematic(bool on) {
  if (m_isKinematic == on) return;
  m_isKinematic = on;
  Changed();
}

void Rigidbody::setMass(float kg) {
  m_mass = std::max(kg, 0.0001f);
  Changed();
}

void Rigidbody::setDrag(float d) {
  m_drag = std::clamp(d, 0.0f, 1.0f);
  Changed();
}

void Rigidbody::setAngularDrag(float d) {
  m_angularDrag = std::clamp(d, 0.0f, 1.0f);
  Changed();
}

void Rigidbody::setFreezeRotation(bool on) {
  m_freezeRotation = on;
  Changed();
}

void Rigidbody::Changed() {
  if (PhysicsWorld* w = World()) w->MarkChanged(sceneObject());
}

PhysicsWorld* Rigidbody::World() const { return m_registered ? PhysicsWorld::current() : nullptr; }

void Rigidbody::OnEnabled() {
  PhysicsWorld* world = PhysicsWorld::current();
  if (!world) return;
  world->Add(this);
  // Set only after joining a world; without one, World keeps giving nullptr.
  m_registered = true;
}

void Rigidbody::OnDisabled() {
  if (!m_registered) return;
  // Cleared first, so World already gives nullptr while Remove runs.
  m_registered = false;
  if (PhysicsWorld* world = PhysicsWorld::current()) world->Remove(this);
}

}  // namespace sp
