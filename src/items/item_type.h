#pragma once
// What an ItemList offers. The decoration values are the decoration type numbers in unlock keys.
namespace sp {

enum class ItemType { DecorationNeck = 0, DecorationHead = 1, DecorationDecal = 2, Goods = 3 };

}  // namespace sp
