/*
 * Turns the pointer's offset from the pad into a direction and moves the knob to show it. OnFrame
 * refreshes m_vector, from which angle() derives its result.
 */
#include "motion/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

namespace sp {

void SteeringWheel::DescribeFields(Fields<SteeringWheel>& f) { f.Field("m_dot", &SteeringWheel::m_dot); }

void SteeringWheel::OnCreated() {
  rectTransform = GetComponent<RectTransform>();
  dotRect = m_dot ? m_dot->GetComponent<RectTransform>() : nullptr;
  if (!rectTransform || !dotRect) {
    Log::Warning("SteeringWheel on \"{}\" needs a RectTransform on the pad and on its knob m_dot.", sceneObject().path());
    return;
  }
  // Largest knob offset that keeps its edge within the pad: widths 200 and 80 give 60.
  m_minR = (rectTransform->rect().width - dotRect->rect().width) * 0.5f;
}

// With x as the first argument, 0 degrees points up and 90 right; a zero vector also gives 0.
float SteeringWheel::angle() const { return std::atan2(m_vector.x, m_vector.y) * 180.0f / 3.14159265358979f; }

void SteeringWheel::Show(Vector3 position) {
  sceneObject().SetActive(true);
  transform().setPosition(position);
}

void SteeringWheel::Hide() { sceneObject().SetActive(false); }

void SteeringWheel::OnFrame() {
  const Vector3 pad = transform().position();
  const Vector3 d = Vector3(Input::pointerPosition(), 0) - pad;
  const float length = glm::length(d);
  // A pointer practically on the centre yields a zero direction instead of a division by zero.
  m_vector = length > 0.00001f ? Vector2(d) / length : Vector2(0, 0);
  const float r = std::min(glm::length(Input::pointerPosition() - Vector2(pad)), m_minR);
  if (m_dot) m_dot->transform().setLocalPosition({r * m_vector.x, r * m_vector.y, 0});
}

}  // namespace sp
