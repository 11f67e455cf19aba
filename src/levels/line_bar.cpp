/*
 * Turns a press on the bar into a ratio passed to scrollCallback. OnFirstFrame measures the travel
 * of the block, OnDown and OnUp switch dragging on and off, and OnFrame moves the block while the
 * press lasts.
 */
#include "levels/line_bar.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sp {

void LineBar::DescribeFields(Fields<LineBar>& f) {
  f.Field("m_block", &LineBar::m_block);
  f.Method("OnDown", &LineBar::OnDown);
  f.Method("OnUp", &LineBar::OnUp);
}

void LineBar::OnFirstFrame() {
  rectTransform = GetComponent<RectTransform>();
  RectTransform* block = m_block ? m_block->GetComponent<RectTransform>() : nullptr;
  const float barHeight = rectTransform ? rectTransform->rect().height : 0;
  const float blockHeight = block ? block->rect().height : 0;
  // The block is placed by its middle: a bar of 200 with a block of 40 gives a travel of 160, from
  // minY 20 to maxY 180.
  height = barHeight - blockHeight;
  minY = blockHeight * 0.5f;
  maxY = barHeight - blockHeight * 0.5f;
  blockImage = m_block ? m_block->GetComponent<Image>() : nullptr;
  SetBlockAlpha(0.4f);
  // Reports the starting position, so a callback set before the first frame hears it without a
  // drag.
  if (scrollCallback) scrollCallback(ratio());
}

float LineBar::ratio() const {
  // Also avoids dividing by zero before the bar is measured.
  if (!m_block || height <= 0) return 0;
  return (m_block->transform().localPosition().y - minY) / height;
}

void LineBar::SetBlockAlpha(float a) {
  if (!blockImage) return;
  Color c = blockImage->color();
  c.a = a;
  blockImage->setColor(c);
}

void LineBar::OnDown() {
  isDown = true;
  SetBlockAlpha(1);
}

void LineBar::OnUp() {
  isDown = false;
  SetBlockAlpha(0.4f);
}

void LineBar::OnFrame() {
  if (!isDown || !rectTransform || !m_block) return;
  Vector2 local{0, 0};
  RectTransform::ScreenPointToLocalPointInRectangle(*rectTransform, Input::pointerPosition(), nullptr, local);
  Transform& t = m_block->transform();
  // In that example a pointer at 230 is held at 180, and ratio() gives (180 - 20) / 160 = 1.
  t.setLocalPosition(Vector3(t.localPosition().x, std::clamp(local.y, minY, maxY), 0));
  if (scrollCallback) scrollCallback(ratio());
}

}  // namespace sp
