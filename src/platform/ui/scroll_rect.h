#pragma once
// A scroll view: drags its content inside the viewport, keeps moving with the release velocity
// (inertia, decelerating; without inertia it moves only while dragged) and stops at the ends.
// normalizedPosition is 0 at the start (content's left or bottom edge at the viewport's) and 1 at
// the end. Runs on unscaled time.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/scene/fields_fwd.h"
#include "platform/ui/rect_transform.h"

namespace sp {

class ScrollRect : public Behaviour {
 public:
  RectTransform* content() const { return m_content.get(); }
  void setContent(RectTransform* c) { m_content = c; }
  RectTransform* viewport() const;  // m_viewport, or this object's rectangle
  bool horizontal() const { return m_horizontal; }
  void setHorizontal(bool h) { m_horizontal = h; }
  bool vertical() const { return m_vertical; }
  void setVertical(bool v) { m_vertical = v; }
  bool inertia() const { return m_inertia; }
  void setInertia(bool i) { m_inertia = i; }
  float decelerationRate() const { return m_decelerationRate; }  // velocity kept after one second
  void setDecelerationRate(float r) { m_decelerationRate = r; }

  Vector2 velocity() const { return m_velocity; }  // canvas units per second
  void setVelocity(Vector2 v) { m_velocity = v; }
  Vector2 normalizedPosition() const;
  void setNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float x);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float y);
  void StopMovement() { m_velocity = Vector2(0); }
  bool dragging() const { return m_dragging; }

  // Called by the event system, in screen pixels.
  void BeginDrag(Vector2 screenPoint);
  void Drag(Vector2 screenPoint);
  void EndDrag();

  static void DescribeFields(Fields<ScrollRect>& f);  // m_content, m_viewport, m_horizontal, m_vertical, m_inertia, m_decelerationRate

 protected:
  void OnLateFrame() override;
  void OnDisabled() override;

 private:
  Rect ContentInViewport() const;  // the content's box in the viewport's space
  Vector2 ClampOffset(Vector2 delta) const;  // how far the content may move by delta
  void MoveContent(Vector2 delta);
  float ScreenToCanvas() const;

  Ref<RectTransform> m_content{};
  Ref<RectTransform> m_viewport{};
  bool m_horizontal{true};
  bool m_vertical{false};
  bool m_inertia{true};
  float m_decelerationRate{0.135f};
  Vector2 m_velocity{0, 0};
  bool m_dragging{false};
  Vector2 m_lastPointer{0, 0};
  Vector2 m_dragVelocity{0, 0};
  double m_lastDragTime{0};
};

}  // namespace sp
