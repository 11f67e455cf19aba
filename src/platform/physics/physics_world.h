#pragma once
// The physics system: colliders and rigid bodies register here while active and enabled; each
// frame it advances the simulation in fixed steps, moving static and kinematic bodies to their
// objects' transforms first and writing the moved dynamic bodies back afterwards. Ray casts read
// the colliders' transforms as they are at the moment of the cast.
//
// Boot: engine.AddSystem(std::make_unique<PhysicsWorld>()) before any scene with colliders loads.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/raycast_hit.h"

namespace sp {

class BulletWorld;
class Collider;
class Rigidbody;
class SceneObject;
struct BulletBody;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  static PhysicsWorld* current();  // the world of the running engine, or nullptr

  float fixedDeltaTime() const { return m_fixedDeltaTime; }    // seconds per simulation step
  void setFixedDeltaTime(float seconds);                        // clamped to 0.001..0.1
  int maxStepsPerFrame() const { return m_maxStepsPerFrame; }  // time beyond this many steps is dropped
  void setMaxStepsPerFrame(int steps) { m_maxStepsPerFrame = steps < 1 ? 1 : steps; }

  void OnPhysics(float deltaTime) override;

  // Direction unit length; layerMask and ignore as in Physics::Raycast.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               const SceneObject* ignore = nullptr) const;
  int colliderCount() const { return int(m_colliders.size()); }

  // Called by colliders and rigid bodies, not by game code.
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* r);
  void Remove(Rigidbody* r);
  void MarkChanged(SceneObject& object);  // shape, mass or kind changed: the body is remade
  void PushVelocity(Rigidbody& r);
  void PushGravity(Rigidbody& r);

 private:
  struct Body {
    SceneObject* object{nullptr};
    std::vector<Collider*> colliders{};
    Rigidbody* rigidbody{nullptr};
    BulletBody* handle{nullptr};
    bool dirty{true};
    bool dynamic{false};
    // Pose last given to or taken from the simulation, to notice when game code moved the object.
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
  };

  Body& BodyOf(SceneObject& object);
  Body* Find(const SceneObject& object) const;
  void DropIfEmpty(SceneObject& object);
  void Rebuild(Body& body);
  void SyncFromTransforms();
  void WriteBack();

  std::unique_ptr<BulletWorld> m_bullet;
  std::vector<std::unique_ptr<Body>> m_bodies{};  // in registration order, so runs repeat exactly
  std::unordered_map<const SceneObject*, Body*> m_lookup{};
  std::vector<Collider*> m_colliders{};  // every registered collider, for ray casts
  float m_fixedDeltaTime{0.02f};
  int m_maxStepsPerFrame{8};
  float m_accumulator{0};
  Vector3 m_gravity{0, -9.81f, 0};
};

}  // namespace sp
