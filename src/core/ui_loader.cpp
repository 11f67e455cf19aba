#include "core/ui_loader.h"

#include <algorithm>

#include "platform/scene/fields.h"

namespace sp {

void UILoader::DescribeFields(Fields<UILoader>& f) { f.Field("m_bar", &UILoader::m_bar); }

void UILoader::OnCreated() {
  if (m_bar) {
    bar = &m_bar->transform();
    width = 0;  // measured from the bar's rectangle once the UI layer is in
  }
  SetProgress(0);
}

void UILoader::SetProgress(float value) {
  if (!bar || !m_bar) return;
  value = std::clamp(value, 0.0f, 1.0f);
  const Vector3 p = bar->localPosition();
  bar->setLocalPosition({value * width - width, p.y, 0});
}

}  // namespace sp
