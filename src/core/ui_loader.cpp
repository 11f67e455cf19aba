/*
 * Slides the bar sideways by its own width to show progress. The width must be measured before the
 * first SetProgress, which OnCreated ensures.
 */
#include "core/ui_loader.h"

#include <algorithm>

#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

namespace sp {

void UILoader::DescribeFields(Fields<UILoader>& f) { f.Field("m_bar", &UILoader::m_bar); }

void UILoader::OnCreated() {
  if (m_bar) bar = m_bar->GetComponent<RectTransform>();
  if (bar) width = bar->rect().width;
  SetProgress(0);
}

void UILoader::SetProgress(float value) {
  if (!bar) return;
  value = std::clamp(value, 0.0f, 1.0f);
  const Vector3 p = bar->transform().localPosition();
  // With width 400, a value of 0.25 gives x = -300.
  bar->transform().setLocalPosition({value * width - width, p.y, 0});
}

}  // namespace sp
