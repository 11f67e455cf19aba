/*
 * Builds one swatch per palette color by cloning a template under a content object, then turns a
 * tap on a swatch into either a purchase or a new selection. Each swatch's callback leads back to
 * SelecteItem, which asks the game whether that color is unlocked and reports a changed selection
 * through selectedCallback. A swatch's index is both its position in m_colors and the color number
 * used for unlocking and buying, so reordering the palette changes which color an unlock refers
 * to.
 */
#include "items/color_item_list.h"

#include <algorithm>
#include <string>

#include "core/game.h"
#include "items/item.h"
#include "items/palette_names.h"
#include "platform/core/log.h"
#include "platform/scene/clone.h"
#include "platform/scene/fields.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/rect_transform.h"

namespace sp {

void ColorItemList::DescribeFields(Fields<ColorItemList>& f) {
  f.Field("m_brushType", &ColorItemList::m_brushType);
  f.Field("m_itemTemplate", &ColorItemList::m_itemTemplate);
  f.Field("m_content", &ColorItemList::m_content);
  f.Field("m_rewardedUI", &ColorItemList::m_rewardedUI);
}

void ColorItemList::Init(Game* g, const std::vector<Color>& colors) {
  game = g;
  m_colors = colors;
  InitItems();
  Announce();
}

// Rows filling the content's width, starting where the template sits.
void ColorItemList::Place(SceneObject& copy, int i) const {
  auto* cell = copy.GetComponent<RectTransform>();
  auto* area = m_content->GetComponent<RectTransform>();
  if (!cell || !area) return;
  const Vector2 step = cell->sizeDelta() * 1.12f;
  // Both lower bounds guard the arithmetic: one keeps the divisor from being zero, the other keeps
  // the modulo valid in a narrow area. With square cells of 100 in a width of 500, the step is 112
  // and 4 columns fit, so swatch 5 moves by (112, -112).
  const int columns = std::max(1, int(area->rect().width / std::max(step.x, 1.0f)));
  cell->setAnchoredPosition(cell->anchoredPosition() + Vector2(float(i % columns) * step.x, -float(i / columns) * step.y));
}

void ColorItemList::InitItems() {
  m_items.clear();
  if (!m_itemTemplate || !m_content) {
    Log::Error("Palette {} has no item template or content object; it shows no colors", sceneObject().path());
    return;
  }
  const int type = int(m_brushType);
  for (int i = 0; i < int(m_colors.size()); ++i) {
    SceneObject* copy = Clone(m_itemTemplate->sceneObject(), &m_content->transform());
    copy->setName("Item" + std::to_string(i));
    Place(*copy, i);
    copy->SetActive(true);
    Item* item = copy->GetComponent<Item>();
    // A copy without an Item never enters m_items, so positions there can lag behind color
    // numbers; later loops therefore compare the item's own index.
    if (!item) continue;
    item->setColor(m_colors[size_t(i)]);
    item->setUnlock(game && game->GetColorItemUnlock(type, i));
    item->setCoin(unlockCoins);
    item->setSelected(i == curSelectedIndex);
    item->index = i;
    // Each swatch says its color's name to screen readers.
    if (auto* label = copy->GetComponent<AccessibleLabel>()) label->setLabels(PaletteNames::Name(i, false), PaletteNames::Name(i, true));
    item->selectedCallback = [this](Item* it) { SelecteItem(it); };
    m_items.emplace_back(item);
  }
}

void ColorItemList::MarkRequested(int index) {
  for (auto& it : m_items)
    if (it) it->setBadge(it->index == index);
}

void ColorItemList::Announce() {
  if (!selectedCallback || curSelectedIndex < 0 || size_t(curSelectedIndex) >= m_colors.size()) return;
  selectedCallback(curSelectedIndex, m_colors[size_t(curSelectedIndex)]);
}

void ColorItemList::OnEnabled() {
  // Before Init there are no items, so an early enable reports nothing.
  if (!m_items.empty()) Announce();
}

void ColorItemList::SelecteItem(Item* item) {
  if (!item || !game) return;
  const int i = item->index;
  if (!game->GetColorItemUnlock(int(m_brushType), i)) {
    const BuyResult bought = game->BuyColorItem(int(m_brushType), i, unlockCoins);
    if (bought == BuyResult::Bought) item->setUnlock(true);
    else if (bought == BuyResult::NotEnoughCoins && m_rewardedUI) m_rewardedUI->SetActive(true);
    // Buying only unlocks: the selection stays as it was until the swatch is tapped again.
    return;  // a failed write was logged; more coins would not help
  }
  curSelectedIndex = i;
  for (auto& it : m_items)
    if (it) it->setSelected(it->index == i);
  if (selectedCallback) selectedCallback(i, item->color());
}

}  // namespace sp
