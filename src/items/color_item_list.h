#pragma once
// A palette: one Item per color of the game's palette, copied from a template. Locked colors are
// bought with coins; the selected color is announced to the level on Init and whenever shown.
#include <functional>
#include <vector>

#include "core/game_settings.h"
#include "painting/brush_type.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;
class Item;

class ColorItemList : public Behaviour {
 public:
  static void DescribeFields(Fields<ColorItemList>& f);  // m_brushType, m_itemTemplate, m_content, m_rewardedUI

  void Init(Game* game, const std::vector<Color>& colors);  // after selectedCallback is set
  void SelecteItem(Item* item);
  void MarkRequested(int index);  // badges that color only (-1: none); after Init

  BrushType m_brushType{BrushType::Spray};
  Ref<Item> m_itemTemplate{};
  Ref<SceneObject> m_content{};
  Ref<SceneObject> m_rewardedUI{};
  Game* game{nullptr};
  std::vector<Color> m_colors{};
  std::vector<Ref<Item>> m_items{};
  std::function<void(int, Color)> selectedCallback{};
  int unlockCoins{GameSettings::UNLOCK_COLOR_COIN};
  int curSelectedIndex{0};

 protected:
  void OnEnabled() override;

 private:
  void InitItems();
  void Place(SceneObject& copy, int i) const;
  void Announce();
};

}  // namespace sp
