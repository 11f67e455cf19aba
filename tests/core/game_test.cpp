/*
 * Checks the player's saved progress (coins, unlocks, starter items), the messages sent on coin
 * and pause writes, and the choice of language. Most tests boot the whole app in a Harness, act
 * through Game or by tapping, and then compare the stored keys, the log or the text on screen. A
 * relaunch is played by making a second Harness on the same data directory after the first has
 * gone. The starter set is described once, in StarterKeys, and the repair and character tests
 * count against it.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sqlite3.h>

#include "common/harness.h"
#include "common/temp_dir.h"
#include "core/app.h"
#include "core/game.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/storage/preferences.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace sp {
namespace {

// Counts deliveries of whatever message it is bound to; the pause test uses it as well as the coin
// test.
struct CoinCounter {
  int n{0};
  void Count(const GameMsg&) { ++n; }
};

// Reads the balance as the player sees it, from the UI and not from Game. The fallback text makes
// a missing label fail a comparison with a readable message.
std::string Counter(Harness& h) {
  for (const UiMapEntry& e : h.UiElements())
    if (e.path.ends_with("Title/CoinCounter/Amount")) return e.text;
  return "<no counter>";
}

// Another process holding the store's lock: a credit is the player's balance at once, but the
// counter shows it only once it is saved, so a kill before that cannot take back what was shown.
TEST(Progress, ACoinCreditShowsOnTheCounterOnlyOnceABusyStoreSavedIt) {
  Harness h;
  ASSERT_TRUE(h.WaitFor("Title/CoinCounter/Amount"));
  h.RunFrames(5);
  ASSERT_EQ(Counter(h), "0");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2((h.dataDir() + "/preferences.sqlite").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // An exclusive transaction on a second connection keeps the game's own connection from writing
  // until it ends.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Game* game = App::instance()->game();
  game->setCoin(game->coin() + 300);
  // Enough frames for an early update of the label to show up while the lock is still held.
  h.RunFrames(30);
  EXPECT_EQ(game->coin(), 300) << "the balance counts at once";
  EXPECT_EQ(game->shownCoin(), 0);
  EXPECT_EQ(Counter(h), "0") << "not shown while it is not saved";
  // Ends the transaction without changing anything, so the 300 that appears next can only come
  // from the game's own save.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(other);
  // No second setCoin is made: the pending credit has to reach the store, and then the counter,
  // just by running frames.
  EXPECT_TRUE(h.RunUntil([&] { return Counter(h) == "300"; })) << Counter(h);
  EXPECT_EQ(game->shownCoin(), 300);
}

TEST(Progress, FirstLaunchWritesTheDefaults) {
  Harness h;
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(2);
  auto& p = h.prefs();
  EXPECT_TRUE(p.HasKey("coin"));
  EXPECT_EQ(p.GetInt("coin", -1), 0);
  // Two colour types with indexes 0 to 6 give 14 keys; the list below adds six decorations and two
  // goods, 22 in all.
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(p.GetInt(fmt::format("colorItem0_{}_{}", t, i)), 1) << t << " " << i;
  for (const char* k : {"decorationItem0_0_0", "decorationItem0_0_1", "decorationItem0_1_0", "decorationItem0_1_1",
                        "decorationItem0_2_0", "decorationItem0_2_1", "goods0_0", "goods0_1"})
    EXPECT_EQ(p.GetInt(k), 1) << k;
  EXPECT_EQ(p.GetInt("starterItems0"), 1);
  // Index 7 and decoration 2 are the first ones past the starter set. Their keys must be absent,
  // not merely stored as 0.
  EXPECT_FALSE(p.HasKey("colorItem0_0_7"));
  EXPECT_FALSE(p.HasKey("decorationItem0_0_2"));
  Game* game = App::instance()->game();
  EXPECT_FALSE(game->GetColorItemUnlock(0, 7));
  // Set directly, without showing that character's page, so nothing has granted its items and the
  // lookup finds none.
  game->playerIndex = 1;
  EXPECT_FALSE(game->GetColorItemUnlock(0, 0)) << "defaults are written for character 0 only";
}

// The keys one character starts with: 2 x 7 colours, 3 x 2 decorations and 2 goods, 22 together.
// The counts of 22 expected in the tests below follow from these loops, so they change together.
std::vector<std::string> StarterKeys(int player) {
  std::vector<std::string> keys;
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i <= 6; ++i) keys.push_back(fmt::format("colorItem{}_{}_{}", player, t, i));
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < 2; ++i) keys.push_back(fmt::format("decorationItem{}_{}_{}", player, t, i));
  for (int i = 0; i < 2; ++i) keys.push_back(fmt::format("goods{}_{}", player, i));
  return keys;
}

// Counts only keys that hold exactly 1. A missing key reads as 0 and a stored 2 is not an unlock,
// so both leave the total short of 22.
int StarterUnlocksHeld(Preferences& p, int player) {
  int n = 0;
  for (const std::string& key : StarterKeys(player)) n += p.GetInt(key, 0) == 1;
  return n;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LinesHolding(const std::string& text) {
  int n = 0;
  for (const auto& l : Log::Lines()) n += l.text.find(text) != std::string::npos;
  return n;
}

// Saves left by earlier versions or cut short: each start grants what is missing and takes nothing.
struct SavedProgress {
  // Also becomes the test's name, with spaces turned into underscores.
  const char* what;
  std::vector<std::pair<std::string, int>> stored;  // besides a balance of 777 and two bought items
  // Must be logged once on the first start and not at all on the second.
  const char* logged;
};

class StarterRepair : public ::testing::TestWithParam<SavedProgress> {};

// Prepares a store by hand, then starts the app on it twice. The first start repairs the save and
// logs what it did; the second finds it whole and must stay silent, which shows the repair was
// stored.
TEST_P(StarterRepair, GrantsWhatIsMissingOnceAndKeepsTheRest) {
  const SavedProgress& c = GetParam();
  test::TempDir dir;
  {
    // The scope closes this store, and ends the log capture, before the app opens the same
    // directory.
    test::LogCapture quiet;
    Preferences store;
    ASSERT_TRUE(store.Open(dir.path()));
    // Colour 9 and goods 4 lie outside the starter set, so they show that a repair leaves bought
    // items alone.
    ASSERT_TRUE(store.SetInts({{"coin", 777}, {"colorItem0_0_9", 1}, {"goods0_4", 1}}));
    if (!c.stored.empty()) {
      ASSERT_TRUE(store.SetInts(c.stored));
    }
  }
  HarnessOptions o;
  o.dataDir = dir.path();
  for (int start = 0; start < 2; ++start) {
    Harness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.WaitForScene("UI"));
    auto& p = h.prefs();
    EXPECT_EQ(StarterUnlocksHeld(p, 0), 22) << "start " << start;
    EXPECT_EQ(p.GetInt("starterItems0"), 1);
    EXPECT_EQ(p.GetInt("coin"), 777) << "the balance is the player's";
    EXPECT_EQ(p.GetInt("colorItem0_0_9"), 1);
    EXPECT_EQ(p.GetInt("goods0_4"), 1);
    // The 0 on the second start also relies on the first start's lines no longer being in the log.
    EXPECT_EQ(LinesHolding(c.logged), start == 0 ? 1 : 0) << c.logged;
  }
}

// Every starter key of character 0 at 1, except those in `lost`, which are stored with `lostValue`
// instead of being left out. With an empty `lost` the value is not used.
std::vector<std::pair<std::string, int>> AllStarterUnlocksBut(std::initializer_list<const char*> lost, int lostValue) {
  std::vector<std::pair<std::string, int>> out;
  for (const std::string& key : StarterKeys(0)) {
    bool isLost = false;
    for (const char* l : lost) isLost = isLost || key == l;
    out.emplace_back(key, isLost ? lostValue : 1);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, StarterRepair,
    ::testing::Values(
        SavedProgress{"a balance and nothing else", {}, "Progress holds a balance but none of character 0's starter items; granted them"},
        SavedProgress{"the marker without its unlocks", {{"starterItems0", 1}}, "Character 0 had lost 22 of its starter items; they are unlocked again"},
        SavedProgress{"the marker with two unlocks lost", [] {
                        // Storing 2 leaves the keys present but not unlocked, so a repair that
                        // looked only for missing keys would not pass. 20 unlocks are intact and 2
                        // must be reported lost.
                        auto v = AllStarterUnlocksBut({"goods0_1", "colorItem0_1_3"}, 2);
                        v.emplace_back("starterItems0", 1);
                        return v;
                      }(),
                      "Character 0 had lost 2 of its starter items; they are unlocked again"},
        SavedProgress{"every unlock but no marker", AllStarterUnlocksBut({}, 0), "Character 0 already owns its starter items; marked them as granted"}),
    [](const auto& info) {
      // Test names may not contain spaces. Only spaces are replaced, so keep `what` to letters,
      // digits and spaces.
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// Characters 1 and 2 receive their items on the first visit to their page, not at launch. Later
// visits must neither write nor log again.
TEST(Progress, EachCharacterGetsItsStarterItemsWhenItsPageIsFirstShown) {
  Harness h;
  ASSERT_TRUE(h.started()) << h.error();
  ASSERT_TRUE(h.WaitFor("Title/Next", Reach::Interactable));
  auto& p = h.prefs();
  EXPECT_EQ(StarterUnlocksHeld(p, 1), 0) << "nothing before the character is shown";
  EXPECT_FALSE(p.HasKey("starterItems1"));
  for (int page = 1; page <= 2; ++page) {
    ASSERT_TRUE(h.Tap("Title/Next"));
    // One frame after the tap is all the grant may take.
    h.RunFrames(1);
    EXPECT_EQ(StarterUnlocksHeld(p, page), 22) << "character " << page;
    EXPECT_EQ(p.GetInt(fmt::format("starterItems{}", page)), 1);
    EXPECT_EQ(LinesHolding(fmt::format("Character {} gets its starter items (22 newly unlocked)", page)), 1);
  }
  ASSERT_TRUE(h.Tap("Title/Next"));  // the placeholder page, which is no character
  h.RunFrames(1);
  EXPECT_FALSE(p.HasKey("starterItems3"));
  EXPECT_EQ(StarterUnlocksHeld(p, 3), 0);
  // Round again: nothing more is written or logged.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.Tap("Title/Next"));
  h.RunFrames(1);
  // One line each for characters 1 and 2. The defaults written for character 0 at first launch
  // must not add a line with this text.
  EXPECT_EQ(LinesHolding("starter items"), 2);
  Game* game = App::instance()->game();
  // The unlock getters read the keys of the current character, so this turns the checks below to
  // character 1.
  game->playerIndex = 1;
  EXPECT_TRUE(game->GetColorItemUnlock(0, 0));
  EXPECT_TRUE(game->GetGoodsItemUnlock(0));
  EXPECT_FALSE(game->GetColorItemUnlock(0, 7)) << "only the starter set";
}

// The directory outlives both app instances, and each block ends one before the next begins, so
// the second can know the values only from disk.
TEST(Progress, SecondLaunchKeepsWhatWasSpentAndBought) {
  test::TempDir dir;
  HarnessOptions o;
  o.dataDir = dir.path();
  {
    Harness first(o);
    first.RunFrames(2);
    App::instance()->game()->setCoin(500);
    // Colour 9 is not a starter item, so finding it unlocked later cannot be the work of the
    // defaults.
    App::instance()->game()->SetColorItemUnlock(0, 9, true);
  }
  {
    Harness second(o);
    second.RunFrames(2);
    EXPECT_EQ(App::instance()->game()->coin(), 500);
    EXPECT_TRUE(App::instance()->game()->GetColorItemUnlock(0, 9));
  }
}

TEST(Progress, UnlockIsExactlyOne) {
  Harness h;
  h.RunFrames(2);
  Game* game = App::instance()->game();
  // Written behind the game's back: any value other than 1, even a larger one, must read as
  // locked.
  h.prefs().SetInt("goods0_4", 2);
  EXPECT_FALSE(game->GetGoodsItemUnlock(4));
  game->SetDecorationItemUnlock(2, 3, true);
  EXPECT_EQ(h.prefs().GetInt("decorationItem0_2_3"), 1);
  // Goods 1 is a starter item, so this takes away an unlock that was really held.
  game->SetGoodsItemUnlock(1, false);
  EXPECT_EQ(h.prefs().GetInt("goods0_1"), 0);
}

TEST(Progress, EveryCoinWriteSendsUpdateInfoText) {
  Harness h;
  h.RunFrames(2);
  Game* game = App::instance()->game();
  CoinCounter counter;
  // Added after the startup frames, so messages sent while booting are not counted.
  game->msgManager.Add(GameMsg::UPDATE_INFO_TEXT, MsgManager::Callback::Bind(&counter, &CoinCounter::Count));
  // Writes the balance it already has: the message goes out for the write itself, not for a change
  // of value.
  game->setCoin(game->coin());
  game->setCoin(game->coin());
  EXPECT_EQ(counter.n, 2);
}

TEST(Progress, PauseSetsTheTimeScaleAndSendsEveryWrite) {
  Harness h;
  h.RunFrames(2);
  Game* game = App::instance()->game();
  CoinCounter counter;
  game->msgManager.Add(GameMsg::PAUSE_GAME, MsgManager::Callback::Bind(&counter, &CoinCounter::Count));
  game->setIsPause(true);
  EXPECT_EQ(Time::timeScale(), 0);
  game->setIsPause(false);
  // The repeated write changes nothing, yet it must still be sent, which makes three messages in
  // all.
  game->setIsPause(false);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(counter.n, 3);
}

struct LanguageCase {
  const char* deviceLang;
  // 0 leaves the language as resolved from the device; other values are cast to App::Languages,
  // where the cases pair 1 with EN and 2 with CN.
  int configured;
  App::Languages expected;
};

class Language : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(Language, ResolvedOnceAtStart) {
  const LanguageCase c = GetParam();
  HarnessOptions o;
  // Passed in with the options because the device language is read while the app starts, before
  // the test can reach it.
  o.lang = c.deviceLang;
  Harness h(o);
  ASSERT_TRUE(h.started());
  App* app = App::instance();
  if (c.configured != 0) {
    // A configured language is kept whatever the device says; emulate a scene that sets it.
    app->setLanguage(App::Languages(c.configured));
  }
  EXPECT_EQ(app->Language(), c.expected);
  EXPECT_EQ(App::GetStrWithLange("中文", "English"), c.expected == App::Languages::CN ? "中文" : "English");
}

// The first two cases follow the device; the last two configure the opposite of what the device
// says, and the configured one must win.
INSTANTIATE_TEST_SUITE_P(Cases, Language,
                         ::testing::Values(LanguageCase{"zh", 0, App::Languages::CN}, LanguageCase{"en", 0, App::Languages::EN},
                                           LanguageCase{"zh", 1, App::Languages::EN}, LanguageCase{"en", 2, App::Languages::CN}));

TEST(Language, TraditionalChineseCountsAsChinese) {
  // Covers script and region subtags, and both the hyphen and the underscore as separator.
  for (const char* tag : {"zh-TW", "zh-Hant-HK", "zh_CN", "zh"}) {
    Device::SetLanguageOverride(tag);
    EXPECT_TRUE(Device::systemLanguageIsChinese()) << tag;
  }
  // "zu" begins with the same letter as "zh", so a match on less than the whole language code
  // would fail here.
  for (const char* tag : {"en-US", "ja-JP", "zu"}) {
    Device::SetLanguageOverride(tag);
    EXPECT_FALSE(Device::systemLanguageIsChinese()) << tag;
  }
}

TEST(Language, AutoAndEnglishReadAsEnglish) {
  Harness h;
  App* app = App::instance();
  // AUTO set by hand after the start is not CN, so the second string is the one returned.
  app->setLanguage(App::Languages::AUTO);
  EXPECT_EQ(App::GetStrWithLange("中文", "English"), "English");
}

}  // namespace
}  // namespace sp
