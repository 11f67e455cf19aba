#pragma once
// One tappable entry of a palette or an item list: frame, selection highlight, lock marker with its
// price, the badge of the buyer's request, and for colors a tinted swatch.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Image;

class Item : public Behaviour {
 public:
  static void DescribeFields(Fields<Item>& f);  // m_whiteEdge, m_blueEdge, m_lock, m_colorSkin, m_icon, m_badge; OnClick

  void OnClick();  // bound to the item's button

  Color color() const { return m_color; }
  void setColor(Color c);
  bool unlock() const;         // true only with a lock marker that is hidden
  void setUnlock(bool value);  // hides (true) or shows the lock marker, when there is one
  int coin() const { return m_coin; }
  void setCoin(int value);     // the marker shows the frame of its price: 200 → 0 ... 500 → 3
  bool selected() const;
  void setSelected(bool value);
  bool badge() const;
  void setBadge(bool value);  // marks the entry the buyer asked for, when there is a badge

  Ref<SceneObject> m_whiteEdge{};
  Ref<SceneObject> m_blueEdge{};
  Ref<SceneObject> m_lock{};  // carries a Clip; may be absent
  Ref<Image> m_colorSkin{};
  Ref<Image> m_icon{};  // the entry's picture; may be absent
  Ref<SceneObject> m_badge{};  // may be absent
  int index{0};
  std::function<void(Item*)> selectedCallback{};

 private:
  Color m_color{1, 1, 1, 1};
  int m_coin{0};
};

}  // namespace sp
