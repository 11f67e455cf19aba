/*
 * Runs entries already placed in the scene through locking, buying and selecting. The list itself
 * counts in slots, while callers and selectedCallback use goods or decoration numbers, so values
 * are converted on the way in and out. OnCreated fetches the game and the price, and OnFirstFrame
 * then sets up the entries and reports the starting selection, so selectedCallback has to be set
 * by then to hear it.
 */
#include "items/item_list.h"

#include "core/app.h"
#include "core/game.h"
#include "core/game_settings.h"
#include "items/item.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/fields.h"

namespace sp {

void ItemList::DescribeFields(Fields<ItemList>& f) {
  f.Field("m_itemType", &ItemList::m_itemType);
  f.Field("m_items", &ItemList::m_items);
  f.Field("m_rewardedUI", &ItemList::m_rewardedUI);
}

int ItemList::selectedIndex() const { return isGoods() ? m_selectedIndex : m_selectedIndex - 1; }
// Stores the slot only; InitItems applies the highlight, which is why this has to come before the
// first frame.
void ItemList::setSelectedIndex(int v) { m_selectedIndex = isGoods() ? v : v + 1; }

void ItemList::OnCreated() {
  game = App::instance() ? App::instance()->game() : nullptr;
  unlockCoins = isGoods() ? GameSettings::UNLOCK_GOODS_COIN : GameSettings::UNLOCK_DECORATION_COIN;
}

void ItemList::OnFirstFrame() {
  InitItems();
  if (selectedCallback) selectedCallback(selectedIndex());
}

bool ItemList::Unlocked(int slot) const {
  if (!game) return false;
  if (isGoods()) return game->GetGoodsItemUnlock(slot);
  // Slot 0 needs no purchase, and testing it first keeps decoration number -1 from reaching the
  // game.
  return slot == 0 || game->GetDcorationItemUnlock(int(m_itemType), slot - 1);
}

void ItemList::InitItems() {
  for (int s = 0; s < int(m_items.size()); ++s) {
    Item* item = m_items[size_t(s)].get();
    if (!item) {
      Log::Error("Item list {} has no item in slot {}; that slot is skipped", sceneObject().path(), s);
      continue;
    }
    item->setUnlock(Unlocked(s));
    item->setCoin(unlockCoins);
    item->setSelected(s == m_selectedIndex);
    item->index = s;
    item->selectedCallback = [this](Item* it) { SelecteItem(it); };
  }
}

void ItemList::HideEntriesBeyond(int contentCount) {
  for (int s = 0; s < int(m_items.size()); ++s) {
    const int number = isGoods() ? s : s - 1;
    // With 4 decorations, slot 4 is number 3 and stays, while slot 5 is number 4 and is hidden.
    // Slot 0 is number -1, so it stays even when the count is 0.
    if (number < contentCount || !m_items[size_t(s)]) continue;
    Log::Error("Scene \"{}\": list {} offers entry {} but the content has only {} {}; the entry is hidden",
               sceneObject().scene() ? sceneObject().scene()->name() : "", sceneObject().path(), s, contentCount,
               isGoods() ? "goods" : "decorations");
    m_items[size_t(s)]->sceneObject().SetActive(false);
  }
}

Item* ItemList::ItemOf(int number) const {
  const int s = isGoods() ? number : number + 1;
  // The sign test keeps -1 from resolving to the "none" slot of a decoration list.
  return number >= 0 && s < int(m_items.size()) ? m_items[size_t(s)].get() : nullptr;
}

void ItemList::MarkRequested(int number) {
  // When no entry matches, this is null and equals no existing item, so every badge goes off.
  Item* requested = ItemOf(number);
  for (auto& it : m_items)
    if (it) it->setBadge(it.get() == requested);
}

void ItemList::SelecteItem(Item* item) {
  if (!item || !game) return;
  const int s = item->index;
  if (!Unlocked(s)) {
    const BuyResult bought = isGoods() ? game->BuyGoodsItem(s, unlockCoins) : game->BuyDecorationItem(int(m_itemType), s - 1, unlockCoins);
    if (bought == BuyResult::Bought) item->setUnlock(true);
    else if (bought == BuyResult::NotEnoughCoins && m_rewardedUI) m_rewardedUI->SetActive(true);
    return;  // a failed write was logged; more coins would not help
  }
  for (auto& it : m_items)
    if (it) it->setSelected(it->index == s);
  // Must precede the callback, whose argument is derived from this field.
  m_selectedIndex = s;
  if (selectedCallback) selectedCallback(selectedIndex());
}

}  // namespace sp
