#pragma once
// The Bullet dynamics world behind PhysicsWorld. Bullet's types stay inside bullet_world.cpp;
// bodies are handed out as opaque handles.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider_shape.h"

namespace sp {

struct BulletBody;

struct BodySpec {
  enum class Kind { Static, Kinematic, Dynamic };
  Kind kind{Kind::Static};
  std::vector<ColliderShape> parts{};
  Vector3 scale{1, 1, 1};  // the object's world scale, applied to every part
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float mass{1};
  float drag{0};
  float angularDrag{0.05f};
  bool useGravity{true};
  bool freezeRotation{false};
  Vector3 velocity{0, 0, 0};
  Vector3 angularVelocity{0, 0, 0};
};

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();

  BulletBody* Create(const BodySpec& spec);  // nullptr for a static body without usable parts
  void Destroy(BulletBody* body);

  void SetPose(BulletBody* body, Vector3 position, Quaternion rotation);  // teleports; wakes a dynamic body
  void GetPose(const BulletBody* body, Vector3& position, Quaternion& rotation) const;
  void SetVelocity(BulletBody* body, Vector3 linear, Vector3 angular);
  void GetVelocity(const BulletBody* body, Vector3& linear, Vector3& angular) const;
  void SetUseGravity(BulletBody* body, bool on);
  void SetGravity(Vector3 g);
  void WakeAll();
  void Step(float seconds);

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace sp
