/*
 * Registers the item and list behaviours with the shared component registry, each under its class
 * name as a string.
 */
#include "items/items_components.h"

#include "items/color_item_list.h"
#include "items/item.h"
#include "items/item_list.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterItemsComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<Item>("Item");
  r.Register<ColorItemList>("ColorItemList");
  r.Register<ItemList>("ItemList");
}

}  // namespace sp
