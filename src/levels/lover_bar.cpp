/*
 * Shows a value by writing it to the x scale of progressBar; the value is not clamped here.
 */
#include "levels/lover_bar.h"

#include "platform/scene/fields.h"

namespace sp {

void LoverBar::DescribeFields(Fields<LoverBar>& f) { f.Field("progressBar", &LoverBar::progressBar); }

void LoverBar::SetProgress(float value) {
  if (!progressBar) return;
  Transform& t = progressBar->transform();
  const Vector3 s = t.localScale();
  t.setLocalScale(Vector3(value, s.y, s.z));
}

}  // namespace sp
