#pragma once
// An on-screen joystick: a round UI pad whose knob follows the pointer inside the pad and reports
// the pointer's direction from the pad's centre as a unit vector and as an angle.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class RectTransform;

class SteeringWheel : public Behaviour {
 public:
  static void DescribeFields(Fields<SteeringWheel>& f);  // m_dot

  Vector2 vector() const { return m_vector; }  // unit length, or zero
  void setVector(Vector2 v) { m_vector = v; }
  float angle() const;  // degrees: 0 up, +90 right, -90 left, +-180 down
  float minR() const { return m_minR; }  // how far the knob travels from the centre

  void Show(Vector3 position);  // shows the pad with its centre at this world position
  void Hide();

  Ref<SceneObject> m_dot{};  // the knob, a child UI element of the pad

 protected:
  void OnCreated() override;
  void OnEnabled() override { m_vector = {0, 0}; }
  void OnDisabled() override { m_vector = {0, 0}; }
  void OnFrame() override;

 private:
  Ref<RectTransform> rectTransform{};
  Ref<RectTransform> dotRect{};
  float m_minR{0};
  Vector2 m_vector{0, 0};
};

}  // namespace sp
