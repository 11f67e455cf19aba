// Buying and choosing items in the real level scenes: exact price, one coin short, what a purchase
// leaves selected, and unlock keys per character.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "common/level_fixture.h"
#include "items/color_item_list.h"
#include "items/item.h"
#include "items/item_list.h"
#include "platform/storage/preferences.h"

namespace sp {
namespace {

// This is a plain C string, so each use wraps it in std::string before appending a path; two
// character pointers cannot be added.
constexpr const char* kCtl = "Canvas/Safe/Controls/";

// Each row describes one thing to buy. The two functions hide what differs between lists: the
// color lists expose their choice as a field, the other lists through a method, and every kind of
// unlock has its own query on the game.
struct Purchase {
  const char* what;
  int level;
  int nexts;          // taps on Next to reach the list
  const char* list;   // under the controls
  const char* entry;  // the locked entry, under the list
  int price;
  std::function<bool(const Game&)> unlocked;
  std::function<int(const test::LevelFixture&)> selection;
};

// The number in the entry path is not always the unlock index. In the decal, neck and head lists
// the entries sit one higher, so DecalList/Item5 is decal 4, while for colors and goods Item7 is
// color 7 and Item3 is goods 3.
const Purchase kPurchases[] = {
    {"spray color 7", 1, 1, "SprayList", "Content/Item7", 200, [](const Game& g) { return g.GetColorItemUnlock(0, 7); },
     [](const test::LevelFixture& f) { return f.Get<ColorItemList>(std::string(kCtl) + "SprayList")->curSelectedIndex; }},
    {"pen color 9", 1, 2, "PenList", "Content/Item9", 200, [](const Game& g) { return g.GetColorItemUnlock(1, 9); },
     [](const test::LevelFixture& f) { return f.Get<ColorItemList>(std::string(kCtl) + "PenList")->curSelectedIndex; }},
    {"goods 3", 1, 0, "GoodsList", "Item3", 500, [](const Game& g) { return g.GetGoodsItemUnlock(3); },
     [](const test::LevelFixture& f) { return f.Get<ItemList>(std::string(kCtl) + "GoodsList")->selectedIndex(); }},
    {"decal 4", 1, 3, "DecalList", "Item5", 400, [](const Game& g) { return g.GetDcorationItemUnlock(2, 4); },
     [](const test::LevelFixture& f) { return f.Get<ItemList>(std::string(kCtl) + "DecalList")->selectedIndex(); }},
    {"neck decoration 2", 0, 2, "NeckList", "Item3", 400, [](const Game& g) { return g.GetDcorationItemUnlock(0, 2); },
     [](const test::LevelFixture& f) { return f.Get<ItemList>(std::string(kCtl) + "NeckList")->selectedIndex(); }},
    {"head decoration 3", 0, 3, "HeadList", "Item4", 400, [](const Game& g) { return g.GetDcorationItemUnlock(1, 3); },
     [](const test::LevelFixture& f) { return f.Get<ItemList>(std::string(kCtl) + "HeadList")->selectedIndex(); }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Purchase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const Purchase& p, std::ostream* os) { *os << p.what; }

struct Buying : ::testing::TestWithParam<Purchase> {
  test::LevelFixture f;
  std::string entry;

  // This returns void because the ASSERT macros need that. For decal 4 it taps Next three times
  // and then expects Canvas/Safe/Controls/DecalList/Item5 to be on screen.
  void Reach(const Purchase& p) {
    ASSERT_TRUE(f.Start(p.level, false)) << f.h.error();
    for (int i = 0; i < p.nexts; ++i) ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
    entry = std::string(kCtl) + p.list + "/" + p.entry;
    ASSERT_TRUE(f.Shown(entry));
  }
  // The entry path is filled in by Reach, so this can be used only after it.
  Item* item() const { return f.Get<Item>(entry); }
};

TEST_P(Buying, ExactPriceBuysWithoutSelecting) {
  const Purchase& p = GetParam();
  Reach(p);
  ASSERT_FALSE(p.unlocked(*f.game));
  EXPECT_FALSE(item()->unlock());
  const int selected = p.selection(f);
  // The balance equals the price, 200 for a spray color, so a purchase rule that asked for more
  // than the price would fail here; the expected rest is 0.
  f.game->setCoin(p.price);
  ASSERT_TRUE(f.h.Tap(entry));
  EXPECT_EQ(f.game->coin(), 0);
  EXPECT_TRUE(p.unlocked(*f.game));
  EXPECT_TRUE(item()->unlock()) << "the lock marker is gone";
  EXPECT_EQ(p.selection(f), selected) << "buying does not choose";
  EXPECT_FALSE(f.Shown("Screens/RewardCoin"));
  // The same entry is tapped twice: the first tap paid for it, and this one must select it without
  // charging again.
  ASSERT_TRUE(f.h.Tap(entry));
  EXPECT_NE(p.selection(f), selected) << "the next tap chooses it";
  EXPECT_TRUE(item()->selected());
  EXPECT_EQ(f.game->coin(), 0);
}

TEST_P(Buying, OneCoinShortOpensTheRewardDialogAndChangesNothing) {
  const Purchase& p = GetParam();
  Reach(p);
  const int selected = p.selection(f);
  // For an entry at 200 the balance is 199, the closest one that must still be refused.
  f.game->setCoin(p.price - 1);
  ASSERT_TRUE(f.h.Tap(entry));
  EXPECT_TRUE(f.Shown("Screens/RewardCoin"));
  EXPECT_EQ(f.game->coin(), p.price - 1);
  EXPECT_FALSE(p.unlocked(*f.game));
  EXPECT_FALSE(item()->unlock());
  EXPECT_EQ(p.selection(f), selected);
}

// Another connection holding the store's write lock: the purchase's write fails as on a full or
// read-only disk, while reads still work.
struct WriteLock {
  sqlite3* db{nullptr};
  // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
  // write. A failure is added rather than asserted, since fatal assertions cannot be used in a
  // constructor.
  explicit WriteLock(const std::string& dataDir) {
    if (sqlite3_open((dataDir + "/preferences.sqlite").c_str(), &db) != SQLITE_OK || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "cannot lock the store: " << sqlite3_errmsg(db);
  }
  // The transaction wrote nothing, so the rollback merely gives the lock back, and the store can
  // be written again when the scope ends.
  ~WriteLock() {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

TEST_P(Buying, AWriteThatFailsOffersNoCoinsAndChangesNothing) {
  const Purchase& p = GetParam();
  Reach(p);
  const int selected = p.selection(f);
  // With 50 coins to spare, a refusal cannot come from the price. The balance is itself kept in
  // the preferences, so it is set before the lock is taken.
  f.game->setCoin(p.price + 50);
  {
    WriteLock lock(f.h.dataDir());
    ASSERT_TRUE(f.h.Tap(entry));
    EXPECT_FALSE(f.Shown("Screens/RewardCoin")) << "more coins would not help";
    EXPECT_EQ(f.game->coin(), p.price + 50);
    EXPECT_FALSE(p.unlocked(*f.game));
    EXPECT_FALSE(item()->unlock());
    EXPECT_EQ(p.selection(f), selected);
    EXPECT_TRUE(test::Logged({"Cannot start a write to", "database is locked"}));
    // The log has to name the untouched balance too, which is 250 for an entry at 200.
    EXPECT_TRUE(test::Logged({"could not be saved; it stays locked and the balance stays", std::to_string(p.price + 50)}));
  }
  ASSERT_TRUE(f.h.Tap(entry)) << "the same tap buys once the store takes writes again";
  EXPECT_EQ(f.game->coin(), 50);
  EXPECT_TRUE(p.unlocked(*f.game));
  EXPECT_TRUE(item()->unlock());
}

// Test names may hold only letters, digits and underscores, so "spray color 7" becomes
// "spray_color_7". The names must also stay unique within the suite.
INSTANTIATE_TEST_SUITE_P(Lists, Buying, ::testing::ValuesIn(kPurchases), [](const auto& info) {
  std::string n = info.param.what;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

TEST(BuyingWith, ANegativeBalanceBuysNothing) {
  test::LevelFixture f;
  ASSERT_TRUE(f.Start(1, false)) << f.h.error();
  const std::string entry = std::string(kCtl) + "GoodsList/Item3";
  // The balance goes straight into the store under its key, and the game must report it as it
  // stands, without raising it to 0.
  f.h.prefs().SetInt("coin", -100000);
  ASSERT_TRUE(f.h.Tap(entry));
  EXPECT_EQ(f.game->coin(), -100000);
  EXPECT_FALSE(f.game->GetGoodsItemUnlock(3));
  EXPECT_TRUE(f.Shown("Screens/RewardCoin"));
}

TEST(UnlockKeys, EachCharacterHasItsOwn) {
  test::LevelFixture f;
  ASSERT_TRUE(f.h.started());
  f.h.RunFrames(2);
  // The key reads as character, list, color: 1_0_8 is character 1, list 0 (spray), color 8. It is
  // stored before the level is opened.
  f.h.prefs().SetInt("colorItem1_0_8", 1);  // character 1 already owns spray color 8
  ASSERT_TRUE(f.Start(1, false, /*playerIndex*/ 1));
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  const std::string list = std::string(kCtl) + "SprayList/Content/";
  EXPECT_TRUE(f.Get<Item>(list + "Item8")->unlock());
  EXPECT_FALSE(f.Get<Item>(list + "Item7")->unlock());
  EXPECT_FALSE(f.Get<Item>(list + "Item2")->unlock()) << "the first-run colors belong to character 0";
  f.game->setCoin(200);
  ASSERT_TRUE(f.h.Tap(list + "Item7"));
  EXPECT_EQ(f.h.prefs().GetInt("colorItem1_0_7", 0), 1);
  // Asking whether the key exists is stricter than reading it, because a stored 0 for character 0
  // would also count as a failure.
  EXPECT_FALSE(f.h.prefs().HasKey("colorItem0_0_7"));
}

}  // namespace
}  // namespace sp
