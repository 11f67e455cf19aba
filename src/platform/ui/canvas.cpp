/*
 * Fits a UI tree to the screen. While enabled, a canvas is listed in UiWorld's canvases. Layout
 * works the scale out afresh from the screen size, places the root, then lays out active
 * descendants parent first.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_world.h"

namespace sp {

float Canvas::scaleFactor() const {
  const float sw = float(std::max(Screen::width(), 1)), sh = float(std::max(Screen::height(), 1));
  const float rw = std::max(m_referenceResolution.x, 1.0f), rh = std::max(m_referenceResolution.y, 1.0f);
  const float m = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms makes opposite ratios cancel: at match 0.5, ratios 2 and 0.5 give 1, where
  // a plain average would give 1.25. Both sizes are kept at 1 or more, so neither logarithm sees
  // zero.
  return std::exp2(std::log2(sw / rw) * (1 - m) + std::log2(sh / rh) * m);
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  return Vector2(float(Screen::width()) / s, float(Screen::height()) / s);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::OnCreated() {
  if (!GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnabled() { UiWorld::instance().canvases.push_back(this); }
void Canvas::OnDisabled() { std::erase(UiWorld::instance().canvases, this); }

namespace {
void LayoutBelow(SceneObject& o) {
  for (auto& child : o.children()) {
    // An inactive object hides its whole subtree from layout.
    if (!child->activeInHierarchy()) continue;
    if (RectTransform* rt = child->GetComponent<RectTransform>()) rt->Layout();
    LayoutBelow(*child);
  }
}
}  // namespace

void Canvas::Layout() {
  const float s = scaleFactor();
  RectTransform* rt = rectTransform();
  const Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f);
  transform().setLocalScale(Vector3(s, s, 1));
  transform().setRotation(Quaternion(1, 0, 0, 0));
  // The root is positioned by its pivot: a centred one on a 1080 by 1920 screen lands at (540,
  // 960).
  transform().setPosition(Vector3(float(Screen::width()) * pivot.x, float(Screen::height()) * pivot.y, 0));
  LayoutBelow(sceneObject());
}

void Canvas::DescribeFields(Fields<Canvas>& f) {
  f.Field("m_referenceResolution", &Canvas::m_referenceResolution);
  f.Field("m_matchWidthOrHeight", &Canvas::m_matchWidthOrHeight);
  f.Field("m_sortingOrder", &Canvas::m_sortingOrder);
}

}  // namespace sp
