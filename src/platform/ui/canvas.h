#pragma once
// A screen-overlay canvas: the root of a UI tree, scaled from a reference resolution so the same
// layout fills phones of any shape (the scale follows width, height or a blend, in log space).
// Its own RectTransform is the whole screen in canvas units.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class RectTransform;

class Canvas : public Component {
 public:
  float scaleFactor() const;  // screen pixels per canvas unit
  Vector2 size() const;       // the screen in canvas units
  Vector2 referenceResolution() const { return m_referenceResolution; }
  void setReferenceResolution(Vector2 r) { m_referenceResolution = r; }
  float matchWidthOrHeight() const { return m_matchWidthOrHeight; }  // 0: width, 1: height
  void setMatchWidthOrHeight(float m) { m_matchWidthOrHeight = m; }
  int sortingOrder() const { return m_sortingOrder; }
  void setSortingOrder(int o) { m_sortingOrder = o; }
  RectTransform* rectTransform() const;
  void Layout();  // fits the root to the screen and lays out every element below

  static void DescribeFields(Fields<Canvas>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Vector2 m_referenceResolution{1080, 1920};
  float m_matchWidthOrHeight{0.5f};
  int m_sortingOrder{0};
};

}  // namespace sp
