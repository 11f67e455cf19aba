// The typical visit of a first run, played by the autoplay through the real input path with the
// desktop's ads and dialogs: consent, title, sale, workshop, completed screen with the rewarded
// multiplier, dress-up, the wished color and one more bought. Checks what the player keeps afterwards.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "app/autoplay.h"
#include "common/files.h"
#include "common/harness.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/render/image_decoder.h"
#include "platform/storage/preferences.h"

namespace sp {
namespace {

HarnessOptions FirstRunInTheEea() {
  HarnessOptions o;
  o.desktopServices = true;
  o.consentRegion = "eea";
  o.seed = 7;  // asks for a locked color: the workshop buys it with a rewarded video's coins
  // A small window and a coarse step keep the visit short; its taps and writes are the same.
  o.fixedStep = 1.0 / 15;
  o.windowWidth = 270;
  o.windowHeight = 480;
  o.now = Clock::ParseIso8601("2026-12-23T10:00:00Z");
  return o;
}

int PayLogged() {
  for (const LogLine& l : Log::Lines()) {
    int rate = 0, pay = 0;
    if (std::sscanf(l.text.c_str(), "Level completed: rate %d, pay %d coins", &rate, &pay) == 2) return pay;
  }
  return -1;
}

// A saved image decodes at the size its preferences record.
void ExpectSavedImage(Preferences& prefs, const std::string& file, const std::string& dataName) {
  SCOPED_TRACE(file);
  const std::string bytes = test::ReadFile(file);
  ASSERT_FALSE(bytes.empty()) << "missing";
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(ImageDecoder::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, image, &error)) << error;
  EXPECT_GT(image.width, 0);
  EXPECT_EQ(image.width, prefs.GetInt(dataName + "Width"));
  EXPECT_EQ(image.height, prefs.GetInt(dataName + "Height"));
}

TEST(PlayThrough, AFirstRunFromConsentToABoughtColor) {
  Harness h{FirstRunInTheEea()};
  ASSERT_TRUE(h.started()) << h.error();
  AutoplayOptions a;
  a.failureDir = h.dataDir();
  a.windowWidth = 270;
  a.windowHeight = 480;
  Autoplay* play = h.runtime().engine().AddSystem(std::make_unique<Autoplay>(a));
  std::map<std::string, int> coins;
  play->SetStageObserver([&](const std::string& stage) { coins[stage] = h.prefs().GetInt("coin"); });
  ASSERT_TRUE(h.RunUntil([&] { return play->finished(); }, 15 * 180)) << "stuck at " << play->stage();
  ASSERT_EQ(play->exitCode(), 0) << "stopped at " << play->stage();

  // Coins: the wished color bought in the workshop (a rewarded video's 300 less its 200), the
  // level's pay when it completes, the multiplier's extra when the coins land, and the dress-up
  // color's price at the end.
  const int pay = PayLogged();
  ASSERT_EQ(pay, 30 + 25 * 2) << "the goods, the bought color and the decal as asked";
  for (const char* stage : {"01-consent", "02-title", "03-sale-request", "04-workshop-goods"}) EXPECT_EQ(coins[stage], 0) << stage;
  for (const char* stage : {"05-workshop-spray", "06-workshop-pen", "07-workshop-decal", "08-finish-photo"})
    EXPECT_EQ(coins[stage], 100) << stage;
  EXPECT_EQ(coins["09-completed"], 100 + pay);
  const int landed = coins["11-coins-landing"];
  EXPECT_GT(landed, 100 + pay) << "the rewarded multiplier pays";
  EXPECT_LE(landed, 100 + pay * 6) << "a meter ratio is at most five";
  for (const char* stage : {"12-title-again", "13-dressup-skin", "14-dressup-decorations", "15-title-saved-look"})
    EXPECT_EQ(coins[stage], landed) << stage;
  const int expected = landed < 200 ? landed + 300 - 200 : landed - 200;
  EXPECT_EQ(coins["16-purchase"], expected);

  // Stars: rate + 1 were lit for a pay of 30 + 25 × rate.
  EXPECT_TRUE(h.Logged("Level completed: rate 2, pay 80 coins"));

  // What the player keeps.
  Preferences& prefs = h.prefs();
  EXPECT_EQ(prefs.GetInt("coin"), expected);
  EXPECT_EQ(prefs.GetInt("colorItem0_0_7"), 1) << "the color bought";
  EXPECT_FALSE(prefs.HasKey("colorItem0_0_8")) << "and only that one";
  EXPECT_EQ(prefs.GetInt("brushTips"), 1);
  EXPECT_EQ(prefs.GetInt("neckDecorationIndex0", -1), 0);
  EXPECT_EQ(prefs.GetInt("headDecorationIndex0", -1), 1);
  ExpectSavedImage(prefs, h.dataDir() + "/SkinTextures/Skin0.png", "skinTexture0");
  ExpectSavedImage(prefs, h.dataDir() + "/DecorationTextures/Neck0.png", "neckDecorationTexture0");
  ExpectSavedImage(prefs, h.dataDir() + "/DecorationTextures/Head0.png", "headDecorationTexture0");

  // Analytics: one event per level created, in play order, each a name the SDK accepts.
  std::istringstream events(test::ReadFile(h.dataDir() + "/analytics.jsonl"));
  std::vector<std::string> names;
  const std::regex line(R"re(\{"name":"([^"]*)".*)re");
  for (std::string l; std::getline(events, l);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l, m, line)) << l;
    names.push_back(m[1]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"LevelSoldCG", "Level1", "Level0", "Level0"}));
  for (const std::string& n : names) EXPECT_TRUE(std::regex_match(n, std::regex("[A-Za-z][A-Za-z0-9_]{0,39}"))) << n;
}

}  // namespace
}  // namespace sp
