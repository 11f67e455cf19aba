#include "motion/camera_follow.h"

#include "platform/scene/fields.h"

namespace sp {

void CameraFollow::DescribeFields(Fields<CameraFollow>& f) {
  f.Field("smoothSpeed", &CameraFollow::smoothSpeed);
  f.Field("height", &CameraFollow::height);
  f.Field("distance", &CameraFollow::distance);
}

void CameraFollow::Place(const Transform& target) {
  transform().setPosition(target.position() + Vector3(0, height, 0) - Vector3(0, 0, distance));
}

void CameraFollow::SetTarget(Transform* target) {
  m_target = target ? &target->sceneObject() : nullptr;
  if (!target) return;
  Place(*target);
  transform().LookAt(target->position());
}

void CameraFollow::OnFrame() {
  // Nothing to follow until a target is set (or after it is destroyed).
  if (m_target) Place(m_target->transform());
}

}  // namespace sp
