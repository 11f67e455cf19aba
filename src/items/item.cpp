/*
 * Keeps an entry's lock, selection and badge states in its marker objects: the getters read
 * whether a marker is active, while color and price live in fields. A missing marker makes its
 * setter do nothing and its getter answer false.
 */
#include "items/item.h"

#include "motion/clip.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"

namespace sp {

void Item::DescribeFields(Fields<Item>& f) {
  f.Field("m_whiteEdge", &Item::m_whiteEdge);
  f.Field("m_blueEdge", &Item::m_blueEdge);
  f.Field("m_lock", &Item::m_lock);
  f.Field("m_colorSkin", &Item::m_colorSkin);
  f.Field("m_icon", &Item::m_icon);
  f.Field("m_badge", &Item::m_badge);
  f.Method("OnClick", &Item::OnClick);
}

void Item::OnClick() {
  if (selectedCallback) selectedCallback(this);
}

void Item::setColor(Color c) {
  m_color = c;
  if (m_colorSkin) m_colorSkin->setColor(c);
}

bool Item::unlock() const { return m_lock && !m_lock->activeSelf(); }

void Item::setUnlock(bool value) {
  if (m_lock) m_lock->SetActive(!value);
}

void Item::setCoin(int value) {
  m_coin = value;
  if (!m_lock) return;
  // Integer division drops the remainder, so 350 picks frame 1 just as 300 does; a price below 200
  // would give a negative frame.
  if (auto* clip = m_lock->GetComponent<Clip>()) clip->GotoAndStop(m_coin / 100 - 2);
}

bool Item::selected() const { return m_blueEdge && m_blueEdge->activeSelf(); }

void Item::setSelected(bool value) {
  if (m_blueEdge) m_blueEdge->SetActive(value);
}

bool Item::badge() const { return m_badge && m_badge->activeSelf(); }

void Item::setBadge(bool value) {
  if (m_badge) m_badge->SetActive(value);
}

}  // namespace sp
