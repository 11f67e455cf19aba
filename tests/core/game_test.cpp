/*
 * Runs the whole application in a harness and checks saved progress, coins, pausing and the choice
 * of language. Progress is checked from both sides: through the Game's methods and through the raw
 * preference keys they use. Most tests run two frames first, so that startup has written its
 * defaults and its messages are over before anything is counted.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "common/harness.h"
#include "common/temp_dir.h"
#include "core/app.h"
#include "core/game.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/storage/preferences.h"

#include <filesystem>

namespace sp {
namespace {

// Ignores the message content: the tests only need to know how often it was sent.
struct CoinCounter {
  int n{0};
  void Count(const GameMsg&) { ++n; }
};

TEST(Progress, FirstLaunchWritesTheDefaults) {
  Harness h;
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(2);
  auto& p = h.prefs();
  EXPECT_TRUE(p.HasKey("coin"));
  // The fallback of -1 tells a stored 0 from a key that is missing.
  EXPECT_EQ(p.GetInt("coin", -1), 0);
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(p.GetInt(fmt::format("colorItem0_{}_{}", t, i)), 1) << t << " " << i;
  for (const char* k : {"decorationItem0_0_0", "decorationItem0_0_1", "decorationItem0_1_0", "decorationItem0_1_1",
                        "decorationItem0_2_0", "decorationItem0_2_1", "goods0_0", "goods0_1"})
    EXPECT_EQ(p.GetInt(k), 1) << k;
  EXPECT_FALSE(p.HasKey("colorItem0_0_7"));
  EXPECT_FALSE(p.HasKey("decorationItem0_0_2"));
  Game* game = App::instance()->game();
  EXPECT_FALSE(game->GetColorItemUnlock(0, 7));
  // The keys start with the character's number, so the same item read for character 1 finds
  // nothing stored.
  game->playerIndex = 1;
  EXPECT_FALSE(game->GetColorItemUnlock(0, 0)) << "defaults are written for character 0 only";
}

// Both runs share one data directory, and the first harness is gone before the second starts, so
// the values can only come from disk. Neither is a default: coins start at 0 and only colours 0 to
// 6 start unlocked.
TEST(Progress, SecondLaunchKeepsWhatWasSpentAndBought) {
  test::TempDir dir;
  HarnessOptions o;
  o.dataDir = dir.path();
  {
    Harness first(o);
    first.RunFrames(2);
    App::instance()->game()->setCoin(500);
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
  // A stored 2 must read as locked; a test for nonzero would call it unlocked.
  h.prefs().SetInt("goods0_4", 2);
  EXPECT_FALSE(game->GetGoodsItemUnlock(4));
  game->SetDecorationItemUnlock(2, 3, true);
  EXPECT_EQ(h.prefs().GetInt("decorationItem0_2_3"), 1);
  game->SetGoodsItemUnlock(1, false);
  EXPECT_EQ(h.prefs().GetInt("goods0_1"), 0);
}

TEST(Progress, EveryCoinWriteSendsUpdateInfoText) {
  Harness h;
  h.RunFrames(2);
  Game* game = App::instance()->game();
  CoinCounter counter;
  game->msgManager.Add(GameMsg::UPDATE_INFO_TEXT, MsgManager::Callback::Bind(&counter, &CoinCounter::Count));
  // The amount doesn't change, yet each write must still send the message.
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
  // Repeats the value already set: one pause and two resumes make three messages, so unchanged
  // writes count too.
  game->setIsPause(false);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(counter.n, 3);
}

// A configured value of 0 skips the setLanguage call in the test, which leaves the device language
// to decide.
struct LanguageCase {
  const char* deviceLang;
  int configured;
  App::Languages expected;
};

class Language : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(Language, ResolvedOnceAtStart) {
  const LanguageCase c = GetParam();
  HarnessOptions o;
  // The device language is read at startup, so it has to be in the options before the harness is
  // built.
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

INSTANTIATE_TEST_SUITE_P(Cases, Language,
                         ::testing::Values(LanguageCase{"zh", 0, App::Languages::CN}, LanguageCase{"en", 0, App::Languages::EN},
                                           LanguageCase{"zh", 1, App::Languages::EN}, LanguageCase{"en", 2, App::Languages::CN}));

TEST(Language, TraditionalChineseCountsAsChinese) {
  for (const char* tag : {"zh-TW", "zh-Hant-HK", "zh_CN", "zh"}) {
    Device::SetLanguageOverride(tag);
    EXPECT_TRUE(Device::systemLanguageIsChinese()) << tag;
  }
  // "zu" shares its first letter with "zh", so matching on that letter alone would fail here.
  for (const char* tag : {"en-US", "ja-JP", "zu"}) {
    Device::SetLanguageOverride(tag);
    EXPECT_FALSE(Device::systemLanguageIsChinese()) << tag;
  }
}

// Only CN selects the Chinese text, so a language still at AUTO falls to the English one.
TEST(Language, AutoAndEnglishReadAsEnglish) {
  Harness h;
  App* app = App::instance();
  app->setLanguage(App::Languages::AUTO);
  EXPECT_EQ(App::GetStrWithLange("中文", "English"), "English");
}

}  // namespace
}  // namespace sp
