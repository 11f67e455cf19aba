/*
 * Builds the triangles that carry every quad, and gives drawn elements a guaranteed rectangle, a
 * hit test against it and their shared described fields.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace sp {

void UiQuads::AddQuad(Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, Color c) {
  // Corners run a lower left, b upper left, d upper right, e lower right; the two triangles share
  // the diagonal from a to d.
  const Vertex a{lo, uvLo, c}, b{{lo.x, hi.y}, {uvLo.x, uvHi.y}, c}, d{hi, uvHi, c}, e{{hi.x, lo.y}, {uvHi.x, uvLo.y}, c};
  vertices.insert(vertices.end(), {a, b, d, a, d, e});
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

void Graphic::OnCreated() {
  // Added only when absent, so a rectangle already set up keeps its values.
  if (!GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

bool Graphic::Contains(Vector2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && RectTransform::RectangleContainsScreenPoint(*rt, screenPoint);
}

void Graphic::DescribeFields(Fields<Graphic>& f) {
  f.Field("m_color", &Graphic::m_color);
  f.Field("m_raycastTarget", &Graphic::m_raycastTarget);
}

}  // namespace sp
