/*
 * Checks which store links AndroidTool opens for a platform number and package id. The scripted
 * intent bridge records each attempt, successful or not, and can be told that store apps or the
 * browser are missing, so a whole chain of fallbacks can be compared in order.
 */
#include <gtest/gtest.h>

#include "services/android_tool.h"
#include "services/services_fixture.h"

namespace sp {
namespace {

using StoreLinks = ServicesFixture;

// Written out here instead of being read from AndroidTool, so a changed link fails the comparison.
// The package id is appended directly.
const char* kWeb = "https://play.google.com/store/apps/details?id=";
const char* kTranssion = "palmplay://com.transsion.store.launcher/?entryType=AppDetail&detailType=SOFT&utm_source=pushsdk&_source=psh5&packageName=";

struct ChainCase {
  const char* name;
  int platform;
  std::set<std::string> missing;  // store apps not installed
  bool noBrowser;
  std::vector<Intent> expected;   // every attempt, in order
};

// GoogleTest finds this through the parameter's namespace and prints the case name instead of raw
// bytes.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class StoreChain : public StoreLinks, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(StoreChain, FallsBackToGooglePlayThenItsWebPage) {
  const ChainCase& c = GetParam();
  s.intents->missingApps = c.missing;
  s.intents->noBrowser = c.noBrowser;
  AndroidTool::JumpMarket(c.platform, "com.example.game");
  EXPECT_EQ(s.intents->started, c.expected);
}

// Must stay above the intents: globals in one file are initialised from top to bottom, and those
// below are built from this string.
const std::string p = "com.example.game";
const Intent gp{IntentBridge::ACTION_VIEW, "market://details?id=" + p, AndroidTool::GOOGLE_MARKET};
const Intent web{IntentBridge::ACTION_VIEW, kWeb + p, ""};
const Intent amazon{IntentBridge::ACTION_VIEW, "amzn://apps/android?p=" + p, AndroidTool::AMAZON_MARKET};
// Same URI as gp; only the target app tells the two apart.
const Intent huawei{IntentBridge::ACTION_VIEW, "market://details?id=" + p, AndroidTool::HUAWEI_MARKET};
const Intent transsion{IntentBridge::ACTION_VIEW, kTranssion + p, AndroidTool::TRANSSION_MARKET};

// A store that is missing leads to Google Play, and a missing Google Play to its web page. With
// platform 3 and both apps absent the attempts are amazon, gp, web. The web attempt is recorded
// even when no browser can take it, and platform 9 attempts nothing.
INSTANTIATE_TEST_SUITE_P(
    Platforms, StoreChain,
    ::testing::Values(ChainCase{"googlePlay", 1, {}, false, {gp}},
                      ChainCase{"iOS_as_googlePlay", 0, {}, false, {gp}},
                      ChainCase{"googlePlay_missing", 1, {AndroidTool::GOOGLE_MARKET}, false, {gp, web}},
                      ChainCase{"amazon", 3, {}, false, {amazon}},
                      ChainCase{"amazon_missing", 3, {AndroidTool::AMAZON_MARKET}, false, {amazon, gp}},
                      ChainCase{"amazon_and_play_missing", 3, {AndroidTool::AMAZON_MARKET, AndroidTool::GOOGLE_MARKET}, false, {amazon, gp, web}},
                      ChainCase{"everything_fails", 4, {AndroidTool::HUAWEI_MARKET, AndroidTool::GOOGLE_MARKET}, true, {huawei, gp, web}},
                      ChainCase{"transsion_missing", 2, {AndroidTool::TRANSSION_MARKET, AndroidTool::GOOGLE_MARKET}, false, {transsion, gp, web}},
                      ChainCase{"onstore_web_page", 5,  {}, false,
                                {Intent{IntentBridge::ACTION_VIEW, "https://m.onestore.co.kr/mobilepoc/apps/appsDetail.omp?packageName=" + p, ""}}},
                      ChainCase{"unknown_platform", 9, {}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreLinks, LogsTheAttemptAsPackageUriAndApp) {
  AndroidTool::JumpGoogleplayWeb("com.example.game");
  // A web link names no app, so the logged line begins with the comma.
  EXPECT_TRUE(h.Logged(std::string(",") + kWeb + ",com.example.game"));
  AndroidTool::JumpAmazon("com.example.game");
  EXPECT_TRUE(h.Logged("com.amazon.venezia,amzn://apps/android?p=,com.example.game"));
}

TEST_F(StoreLinks, AStoreIdThatIsNoPackageIdentifierOpensNothing) {
  for (const char* bad : {"", "game", "com.example.game&x=1", "com..x", "com.1x", "../x", "com.example.game\n"}) {
    // Cleared on each pass, so an earlier id's message cannot satisfy the check for this one.
    Log::ClearLines();
    AndroidTool::JumpMarket(1, bad);
    EXPECT_TRUE(h.Logged("is not a package identifier")) << bad;
  }
  EXPECT_TRUE(s.intents->started.empty());
}

TEST(PercentEncode, EscapesAllButUnreservedCharacters) {
  EXPECT_EQ(PercentEncode("com.example_game-1~"), "com.example_game-1~");
  // Escaping works on UTF-8 bytes, so é becomes two escapes.
  EXPECT_EQ(PercentEncode("a&b=c d/é"), "a%26b%3Dc%20d%2F%C3%A9");
}

}  // namespace
}  // namespace sp
