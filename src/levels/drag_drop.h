#pragma once
// Pick up a physical object with the pointer (only objects on layer 3), drag it in the world x-y
// plane under the finger, let it fall on release. While it rests it latches whether it lies on a
// landing zone: an object whose name contains "overlap".
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sp {

class Rigidbody;

class DragDrop : public Behaviour {
 public:
  static constexpr int kPickLayerMask = 1 << 3;
  static constexpr float kPickDistance = 500;
  static constexpr float kZoneDistance = 10;
  static constexpr float kRestSpeed = 0.1f;
  static constexpr const char* kLandingZoneMark = "overlap";

  std::function<void(DragDrop*)> dragAction{};  // every frame of a drag; may be unset
  std::function<void(DragDrop*)> dropAction{};  // on release after a drag; may be unset
  bool isDraing{false};                         // being dragged

  bool isOnCar() const { return m_isOnCar; }

 protected:
  void OnCreated() override;
  void OnFirstFrame() override {}
  virtual void OnDrag();
  virtual void OnDrop();
  virtual void OnDown();
  void OnFrame() override;

  Ref<Rigidbody> body{};

 private:
  SceneObject* GetClickModel(Vector2 screenPos) const;
  SceneObject* GetHitModel(Vector3 origin) const;  // leaves out the object's own colliders
  void Release();                                  // the pointer went up: drop what is dragged

  bool m_isOnCar{false};
};

}  // namespace sp
