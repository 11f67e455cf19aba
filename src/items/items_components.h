#pragma once
namespace sp {
void RegisterItemsComponents();  // Item, ColorItemList, ItemList
}
