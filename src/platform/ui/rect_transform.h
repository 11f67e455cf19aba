#pragma once
// A UI element's rectangle, laid out inside its parent's rectangle. Units are canvas units (the
// 1080 x 1920 reference). The anchors (0..1 of the parent) fix where the element hangs; sizeDelta
// is the size beyond the anchors' span; anchoredPosition places the pivot relative to the anchors.
// The element's Transform follows: its localPosition is the pivot relative to the parent's pivot,
// so Transform::position of any UI element is in screen pixels, and moving the Transform moves the
// element (anchoredPosition follows).
#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Camera;

class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return m_anchorMin; }
  void setAnchorMin(Vector2 a);
  Vector2 anchorMax() const { return m_anchorMax; }
  void setAnchorMax(Vector2 a);
  Vector2 pivot() const { return m_pivot; }
  void setPivot(Vector2 p);
  Vector2 sizeDelta() const { return m_sizeDelta; }
  void setSizeDelta(Vector2 s);
  Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 p);
  Vector2 offsetMin() const;  // lower-left corner relative to the lower-left anchor
  void setOffsetMin(Vector2 o);
  Vector2 offsetMax() const;  // upper-right corner relative to the upper-right anchor
  void setOffsetMax(Vector2 o);
  void SetSizeWithCurrentAnchors(int axis, float size);  // axis 0: horizontal, 1: vertical

  Rect rect() const;  // in its own space: the pivot is (0, 0)
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;
  void GetWorldCorners(Vector3 corners[4]) const;  // screen pixels: bottom-left, top-left, top-right, bottom-right
  Rect screenRect() const;                          // the box around the world corners

  // For a screen-overlay canvas the camera is ignored (pass nullptr). False when the point cannot be mapped.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera, Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera = nullptr);

  void Layout();  // puts the Transform where the rectangle says (the UI does this every frame)

  static void DescribeFields(Fields<RectTransform>& f);

 protected:
  void OnCreated() override;

 private:
  Vector2 AnchorReference() const;  // where anchoredPosition (0, 0) puts the pivot, in the parent's space
  void Adopt() const;              // picks up a Transform moved by someone else
  void WriteTransform();

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_sizeDelta{100, 100};
  mutable Vector2 m_anchoredPosition{0, 0};
  mutable Vector3 m_written{0, 0, 0};  // the localPosition last written, to notice outside moves
  mutable bool m_hasWritten{false};
};

}  // namespace sp
