#pragma once
// Keeps its object (a camera) `height` above and `distance` behind its target along the world
// axes. The view turns to the target once, when the target is set.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class CameraFollow : public Behaviour {
 public:
  static void DescribeFields(Fields<CameraFollow>& f);  // smoothSpeed, height, distance

  void SetTarget(Transform* target);  // places and aims the camera now
  Transform* target() const { return m_target ? &m_target->transform() : nullptr; }

  float smoothSpeed{0.5f};  // kept for scenes that set it; the movement does not smooth
  float height{3};
  float distance{4};

 protected:
  void OnFrame() override;

 private:
  void Place(const Transform& target);

  Ref<SceneObject> m_target{};
};

}  // namespace sp
