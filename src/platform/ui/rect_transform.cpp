/*
 * Computes a UI rectangle from its parent's rectangle, anchors, pivot and size, and keeps the
 * element's Transform in step with it. Sizes are worked out on demand by walking up the parents,
 * while the position is held both as m_anchoredPosition and as the Transform's localPosition. Each
 * setter therefore keeps one order: Adopt takes in an outside move, the member changes,
 * WriteTransform pushes the result. The static functions map screen points into a rectangle.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas.h"

namespace sp {

RectTransform* RectTransform::parentRectTransform() const {
  SceneObject* p = sceneObject().parentObject();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  if (RectTransform* p = parentRectTransform()) return p->rect();
  return Rect{};
}

// A canvas uses its own size and ends the recursion through parentRect; other elements add the
// anchors' share of the parent. With a parent 1080 wide, anchors 0 to 1, sizeDelta -40 and pivot
// 0.5, the width is 1040 and x is -520.
Rect RectTransform::rect() const {
  Vector2 size = m_sizeDelta;
  if (Canvas* c = GetComponent<Canvas>()) size = c->size();
  else size += parentRect().size() * (m_anchorMax - m_anchorMin);
  return Rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// The pivot picks the point between the anchors: in a parent spanning -500 to 500 with anchors 0
// and 0.5 and pivot 0.5, that is -500 + 1000 * 0.25 = -250.
Vector2 RectTransform::AnchorReference() const {
  const Rect p = parentRect();
  return p.min() + p.size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

// When the Transform differs from the last written position, solves for anchoredPosition with the
// current anchors and pivot. Const getters call it, hence the mutable members. Before the first
// write there is nothing to compare with.
void RectTransform::Adopt() const {
  if (!m_hasWritten) return;
  const Vector3 lp = transform().localPosition();
  if (lp == m_written) return;
  m_anchoredPosition = Vector2(lp) - AnchorReference();
  m_written = lp;
}

void RectTransform::WriteTransform() {
  if (GetComponent<Canvas>()) return;  // the canvas places its root itself
  const Vector3 now = transform().localPosition();
  const Vector3 lp(AnchorReference() + m_anchoredPosition, now.z);
  if (lp != now) transform().setLocalPosition(lp);
  m_written = lp;
  m_hasWritten = true;
}

void RectTransform::Layout() {
  Adopt();
  WriteTransform();
}

void RectTransform::OnCreated() { WriteTransform(); }

Vector2 RectTransform::anchoredPosition() const {
  Adopt();
  return m_anchoredPosition;
}

void RectTransform::setAnchoredPosition(Vector2 p) {
  Adopt();
  m_anchoredPosition = p;
  WriteTransform();
}

void RectTransform::setAnchorMin(Vector2 a) {
  // Must precede the change: AnchorReference depends on the anchors, and an outside move has to be
  // read against the old ones.
  Adopt();
  m_anchorMin = a;
  WriteTransform();
}

void RectTransform::setAnchorMax(Vector2 a) {
  Adopt();
  m_anchorMax = a;
  WriteTransform();
}

void RectTransform::setPivot(Vector2 p) {
  Adopt();
  m_pivot = p;
  WriteTransform();
}

void RectTransform::setSizeDelta(Vector2 s) {
  Adopt();
  m_sizeDelta = s;
  WriteTransform();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - m_sizeDelta * m_pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + m_sizeDelta * (Vector2(1) - m_pivot); }

// The opposite corner stays put. With anchoredPosition 0, sizeDelta 100 and pivot 0.5 on an axis,
// offsetMin is -50; setting -30 gives offset 20, sizeDelta 80 and anchoredPosition 10, so
// offsetMax is still 50.
void RectTransform::setOffsetMin(Vector2 o) {
  Adopt();
  const Vector2 offset = o - (m_anchoredPosition - m_sizeDelta * m_pivot);
  m_sizeDelta -= offset;
  m_anchoredPosition += offset * (Vector2(1) - m_pivot);
  WriteTransform();
}

void RectTransform::setOffsetMax(Vector2 o) {
  Adopt();
  const Vector2 offset = o - (m_anchoredPosition + m_sizeDelta * (Vector2(1) - m_pivot));
  m_sizeDelta += offset;
  m_anchoredPosition += offset * m_pivot;
  WriteTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis != 0 && axis != 1) return;
  Adopt();
  // Subtracts the part the anchors already supply: 600 in a parent of 1000 with anchors 0.5 apart
  // stores 100.
  m_sizeDelta[axis] = size - parentRect().size()[axis] * (m_anchorMax[axis] - m_anchorMin[axis]);
  WriteTransform();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const Rect r = rect();
  const Matrix4& m = transform().localToWorldMatrix();
  const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(local[i], 0, 1));
}

Rect RectTransform::screenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  Vector2 lo(c[0]), hi(c[0]);
  for (auto& v : c) lo = glm::min(lo, Vector2(v)), hi = glm::max(hi, Vector2(v));
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera*, Vector2& localPoint) {
  // The element's plane, hit by a ray along +Z through the screen point.
  const Matrix4& m = rect.transform().localToWorldMatrix();
  const Vector3 origin(m[3]);
  const Vector3 normal = glm::normalize(Vector3(m * Vector4(0, 0, 1, 0)));
  const Vector3 rayOrigin(screenPoint, -1e5f), dir(0, 0, 1);
  const float denom = glm::dot(normal, dir);
  // A plane seen edge-on gives no single hit; a zero-scaled one gives a NaN normal, which passes
  // the first test and is caught by isfinite.
  if (std::abs(denom) < 1e-6f || !std::isfinite(denom)) return false;
  const float t = glm::dot(origin - rayOrigin, normal) / denom;
  const Vector3 hit = rayOrigin + dir * t;
  const Matrix4 inv = glm::inverse(m);
  const Vector3 local(inv * Vector4(hit, 1));
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  localPoint = Vector2(local);
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  const Rect r = rect.rect();
  return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

void RectTransform::DescribeFields(Fields<RectTransform>& f) {
  f.Field("m_anchorMin", &RectTransform::m_anchorMin);
  f.Field("m_anchorMax", &RectTransform::m_anchorMax);
  f.Field("m_pivot", &RectTransform::m_pivot);
  f.Field("m_sizeDelta", &RectTransform::m_sizeDelta);
  // Cloning goes through the getter, so a source Transform moved from outside is adopted before
  // its position is copied.
  f.Add({"m_anchoredPosition",
         [](RectTransform& o, const nlohmann::json& j, FieldReader& r) { return ReadValue(j, o.m_anchoredPosition, r); },
         [](const RectTransform& s, RectTransform& d, const CloneMap&) { d.m_anchoredPosition = s.anchoredPosition(); },
         "vector2", [](const RectTransform& o) { return WriteValue(o.m_anchoredPosition); }});
}

}  // namespace sp
