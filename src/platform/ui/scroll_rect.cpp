/*
 * Moves a content rectangle within a viewport by dragging, by leftover velocity and by normalized
 * position. Each of these measures the content's box in the viewport's space and hands its step to
 * MoveContent, which converts it to the content's parent space. Drag and inertia steps pass
 * through ClampOffset first, while setNormalizedPosition clamps its input. Drag has no effect
 * before BeginDrag, and OnLateFrame takes over once the drag has ended.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/scene/fields.h"

namespace sp {

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = m_viewport.get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ContentInViewport() const {
  RectTransform* v = viewport();
  RectTransform* c = m_content.get();
  if (!v || !c) return Rect{};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  const Matrix4 toView = v->transform().worldToLocalMatrix();
  // Inverted limits, so the first corner replaces both.
  Vector2 lo(1e30f), hi(-1e30f);
  for (auto& w : corners) {
    const Vector2 p(toView * Vector4(w, 1));
    lo = glm::min(lo, p), hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo, hi);
}

Vector2 ScrollRect::normalizedPosition() const {
  RectTransform* v = viewport();
  if (!v || !m_content) return Vector2(0);
  const Rect view = v->rect(), content = ContentInViewport();
  Vector2 out(0);
  for (int a = 0; a < 2; ++a) {
    const float hidden = content.size()[a] - view.size()[a];
    // With a view from 0 to 500 and content from -250 to 750, 500 is hidden and the result is 0.5.
    // Content that fits reads as 0, which also avoids dividing by nearly nothing.
    out[a] = hidden > 0.001f ? (view.min()[a] - content.min()[a]) / hidden : 0.0f;
  }
  return out;
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
  RectTransform* v = viewport();
  if (!v || !m_content) return;
  const Rect view = v->rect(), content = ContentInViewport();
  Vector2 delta(0);
  for (int a = 0; a < 2; ++a) {
    const float hidden = content.size()[a] - view.size()[a];
    // An axis with nothing hidden is not moved.
    if (hidden <= 0) continue;
    // Inverse of normalizedPosition: 0.5 with 500 hidden puts the low edge 250 below the view's.
    const float wantMin = view.min()[a] - std::clamp(p[a], 0.0f, 1.0f) * hidden;
    delta[a] = wantMin - content.min()[a];
  }
  MoveContent(delta);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) { setNormalizedPosition(Vector2(x, normalizedPosition().y)); }
void ScrollRect::setVerticalNormalizedPosition(float y) { setNormalizedPosition(Vector2(normalizedPosition().x, y)); }

Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
  RectTransform* v = viewport();
  if (!v || !m_content) return Vector2(0);
  const Rect view = v->rect(), content = ContentInViewport();
  for (int a = 0; a < 2; ++a) {
    // The content's low edge stays between "end shown" and "start shown"; shorter content sits at the start.
    float lo = view.max()[a] - content.size()[a], hi = view.min()[a];
    // In a view from 0 to 500, content of 1000 may have its low edge from -500 to 0. Content of
    // 300 would give 200 to 0, a reversed range that std::clamp does not allow, so both limits
    // become 0.
    if (lo > hi) lo = hi;
    const float target = std::clamp(content.min()[a] + delta[a], lo, hi);
    // Returns the permitted step, which can be non-zero even for a zero delta when the content
    // lies out of range.
    delta[a] = target - content.min()[a];
  }
  return delta;
}

void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* c = m_content.get();
  RectTransform* v = viewport();
  if (!c || !v || delta == Vector2(0)) return;
  // delta is in the viewport's space; the content moves in its parent's.
  const Transform* parent = c->transform().parent();
  // The fourth component is 0 because this is a direction: scale and rotation apply, translation
  // does not.
  Vector3 worldDelta = v->transform().localToWorldMatrix() * Vector4(delta, 0, 0);
  Vector2 local = parent ? Vector2(parent->worldToLocalMatrix() * Vector4(worldDelta, 0)) : Vector2(worldDelta);
  c->setAnchoredPosition(c->anchoredPosition() + local);
}

float ScrollRect::ScreenToCanvas() const {
  RectTransform* v = viewport();
  const float s = v ? std::abs(v->transform().lossyScale().x) : 1.0f;
  // A zero scale falls back to 1, since Drag divides by this.
  return s > 0 ? s : 1.0f;
}

void ScrollRect::BeginDrag(Vector2 p) {
  m_dragging = true;
  m_lastPointer = p;
  // Grabbing gliding content stops it.
  m_velocity = Vector2(0);
}

void ScrollRect::Drag(Vector2 p) {
  if (!m_dragging) return;
  Vector2 delta = (p - m_lastPointer) / ScreenToCanvas();
  m_lastPointer = p;
  if (!m_horizontal) delta.x = 0;
  if (!m_vertical) delta.y = 0;
  const Vector2 moved = ClampOffset(delta);
  MoveContent(moved);
  const float dt = Time::unscaledDeltaTime();
  // Velocity follows the clamped step, so pushing against an end adds no speed. The blend weight
  // grows with frame time: 0.2 at 0.02 s, and full replacement from 0.1 s.
  if (dt > 0) m_velocity = glm::mix(m_velocity, moved / dt, std::min(dt * 10.0f, 1.0f));
}

void ScrollRect::EndDrag() { m_dragging = false; }

void ScrollRect::OnLateFrame() {
  if (m_dragging) return;
  const float dt = Time::unscaledDeltaTime();
  if (dt <= 0 || m_velocity == Vector2(0)) return;
  if (!m_inertia) {
    m_velocity = Vector2(0);  // without inertia the content moves only while dragged
    return;
  }
  Vector2 delta = m_velocity * dt;
  if (!m_horizontal) delta.x = 0, m_velocity.x = 0;
  if (!m_vertical) delta.y = 0, m_velocity.y = 0;
  const Vector2 moved = ClampOffset(delta);
  MoveContent(moved);
  // A step shortened by the clamp means an end was reached, and only that axis stops.
  for (int a = 0; a < 2; ++a)
    if (std::abs(moved[a] - delta[a]) > 1e-4f) m_velocity[a] = 0;  // stopped at an end
  // The power makes the decay independent of frame rate: at a rate of 0.135, one second leaves
  // 13.5% of the speed however many frames it took.
  m_velocity *= std::pow(m_decelerationRate, dt);
  // The decay alone only approaches zero, so speeds below 1 are cut off.
  if (glm::length(m_velocity) < 1) m_velocity = Vector2(0);
}

void ScrollRect::OnDisabled() {
  // Ends a drag in progress, so further Drag calls do nothing until the next BeginDrag.
  m_dragging = false;
  m_velocity = Vector2(0);
}

void ScrollRect::DescribeFields(Fields<ScrollRect>& f) {
  f.Field("m_content", &ScrollRect::m_content);
  f.Field("m_viewport", &ScrollRect::m_viewport);
  f.Field("m_horizontal", &ScrollRect::m_horizontal);
  f.Field("m_vertical", &ScrollRect::m_vertical);
  f.Field("m_inertia", &ScrollRect::m_inertia);
  f.Field("m_decelerationRate", &ScrollRect::m_decelerationRate);
}

}  // namespace sp
