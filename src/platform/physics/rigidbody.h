#pragma once
// Makes its object's colliders move under gravity and collisions. Kinematic bodies follow their
// transform and push dynamic ones. The values here are the simulation's after every step;
// setting them takes effect at the next step.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  static void DescribeFields(Fields<Rigidbody>& f);

  Vector3 velocity() const { return m_velocity; }  // world units per second
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const { return m_angularVelocity; }  // radians per second, world axes
  void setAngularVelocity(Vector3 w);
  bool useGravity() const { return m_useGravity; }
  void setUseGravity(bool on);
  bool isKinematic() const { return m_isKinematic; }
  void setIsKinematic(bool on);
  float mass() const { return m_mass; }  // kg, at least 0.0001
  void setMass(float kg);
  float drag() const { return m_drag; }  // fraction of the speed lost per second, 0..1
  void setDrag(float d);
  float angularDrag() const { return m_angularDrag; }
  void setAngularDrag(float d);
  bool freezeRotation() const { return m_freezeRotation; }
  void setFreezeRotation(bool on);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  void Changed();
  PhysicsWorld* World() const;  // the world it joined, while still there

  Vector3 m_velocity{0, 0, 0};
  Vector3 m_angularVelocity{0, 0, 0};
  float m_mass{1};
  float m_drag{0};
  float m_angularDrag{0.05f};
  bool m_useGravity{true};
  bool m_isKinematic{false};
  bool m_freezeRotation{false};
  bool m_registered{false};
};

}  // namespace sp
