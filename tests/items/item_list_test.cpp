// An item list whose scene offers more entries than the content backs.
#include <gtest/gtest.h>

#include "common/harness.h"
#include "items/item.h"
#include "items/item_list.h"
#include "platform/core/scene_object.h"

namespace sp {
namespace {

// Builds a list of five entries in code, calls HideEntriesBeyond and checks which entries stay
// active and what is logged. The limit depends on the item type: with a content of 2, a goods list
// keeps entries 0 and 1, while a decal list keeps 0 to 2 and hides from 3 on.
TEST(ItemList, EntriesBeyondTheContentAreLoggedAndHidden) {
  Harness h;
  ASSERT_TRUE(h.started()) << h.error();
  struct Case {
    ItemType type;
    int content;
    int firstHidden;
  };
  for (const Case c : {Case{ItemType::Goods, 2, 2}, Case{ItemType::DecorationDecal, 2, 3}}) {
    SceneObject* root = SceneObject::Create("Decals");
    auto* list = root->AddComponent<ItemList>();
    list->m_itemType = c.type;
    for (int i = 0; i < 5; ++i) list->m_items.emplace_back(SceneObject::Create("Item" + std::to_string(i), &root->transform())->AddComponent<Item>());
    list->HideEntriesBeyond(c.content);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list->m_items[size_t(i)]->sceneObject().activeSelf(), i < c.firstHidden) << i;
    EXPECT_TRUE(h.Logged(fmt::format("list Decals offers entry {} but the content has only {}", c.firstHidden, c.content)));
    SceneObject::DestroyNow(root);
  }
}

}  // namespace
}  // namespace sp
