#pragma once
// A row of decorations or goods laid out in the scene. For decorations slot 0 is "none" and slot s
// is decoration s - 1; for goods slot s is goods s. Locked entries are bought with coins.
#include <functional>
#include <vector>

#include "items/item_type.h"
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;
class Item;

class ItemList : public Behaviour {
 public:
  static void DescribeFields(Fields<ItemList>& f);  // m_itemType, m_items, m_rewardedUI

  int selectedIndex() const;      // decoration number (-1: none) or goods number
  void setSelectedIndex(int v);   // before the list's first frame
  void SelecteItem(Item* item);
  // Entries the content cannot back (more than `contentCount` goods or decorations) are a scene
  // error: each is logged and hidden, so it can never be chosen.
  void HideEntriesBeyond(int contentCount);
  Item* ItemOf(int number) const;       // the entry of a goods or decoration number; none for -1 or past the list
  void MarkRequested(int number);       // badges that entry only (-1: none)

  ItemType m_itemType{ItemType::DecorationNeck};
  std::vector<Ref<Item>> m_items{};
  Ref<SceneObject> m_rewardedUI{};
  Game* game{nullptr};
  std::function<void(int)> selectedCallback{};
  int unlockCoins{0};
  int m_selectedIndex{0};

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  bool isGoods() const { return m_itemType == ItemType::Goods; }
  bool Unlocked(int slot) const;
  void InitItems();
};

}  // namespace sp
