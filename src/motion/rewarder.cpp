/*
 * Sweeps an arrow between two ends and turns its position into a multiplier. OnCreated measures
 * the track, OnEnabled restarts the sweep from the left, and OnFrame moves the arrow and updates
 * ratio. While paused, both keep their last values.
 */
#include "motion/rewarder.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

namespace sp {

void Rewarder::DescribeFields(Fields<Rewarder>& f) {
  f.Field("m_arrow", &Rewarder::m_arrow);
  f.Field("m_moveDis", &Rewarder::m_moveDis);
}

void Rewarder::OnCreated() {
  if (!m_arrow) {
    Log::Warning("Rewarder on \"{}\" has no m_arrow; the meter stands still at {}.", sceneObject().path(), ratios.front());
    return;
  }
  arrowRectTransform = m_arrow->GetComponent<RectTransform>();
  // The UI lays out after creation; the left end is where the rectangle puts the arrow.
  if (arrowRectTransform) arrowRectTransform->Layout();
  const Vector3 p = m_arrow->transform().localPosition();
  startPos = {p.x, p.y};
  endPos = startPos + Vector2{m_moveDis, 0};
  // Equal width per segment: 700 units over 7 ratios gives 100 each.
  singleLong = m_moveDis / float(ratios.size());
}

void Rewarder::OnEnabled() {
  dirX = 1;
  if (m_arrow) m_arrow->transform().setLocalPosition({startPos.x, startPos.y, 0});
  ratio = ratios.front();
  isPause = false;
}

void Rewarder::OnFrame() {
  if (isPause || !m_arrow) return;
  Transform& arrow = m_arrow->transform();
  float x = arrow.localPosition().x + speed * float(dirX) * Time::unscaledDeltaTime();
  // Limiting x to the exact end value is what lets the equality tests below detect the turn.
  x = dirX >= 1 ? std::min(x, endPos.x) : std::max(x, startPos.x);
  arrow.setLocalPosition({x, arrow.localPosition().y, 0});
  if (x == startPos.x) dirX = 1;
  else if (x == endPos.x) dirX = -1;
  // A bar of length 0 keeps the first segment rather than dividing by zero.
  int index = singleLong > 0 ? int((x - startPos.x) / singleLong) : 0;
  // At the right end 700 / 100 gives 7, one past the last index, so it is limited to 6. An offset
  // of 250 gives index 2, ratio 2.5.
  index = std::clamp(index, 0, int(ratios.size()) - 1);
  ratio = ratios[size_t(index)];
}

}  // namespace sp
