/*
 * Tests the coin text, the extra buttons and the settings entry of the HUD. The formatter is
 * checked on its own; the other tests load a small HUD with a hidden settings screen and drive it
 * through the game's balance and message manager. Visibility matters throughout, because a hidden
 * HUD misses changes and has to read the balance again when it is shown.
 */
#include "ui/ui_infos.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/ui/text.h"
#include "ui/screen_fixture.h"

namespace sp {
namespace {

TEST(CoinDisplay, ShowsTenThousandsAsW) {
  // The pairs sit on both sides of the step at 10000 and show that the division truncates: 12345 /
  // 10000 gives 1 and 99999 / 10000 gives 9, with no rounding up. A negative balance is below the
  // step and stays a plain number.
  const std::pair<int, const char*> cases[] = {{0, "0"},          {9999, "9999"},    {10000, "1w"},     {12345, "1w"},
                                               {99999, "9w"},     {100000, "10w"},   {INT_MAX, "214748w"}, {-40, "-40"}};
  for (auto [coin, shown] : cases) EXPECT_EQ(UIInfos::FormatCoin(coin), shown) << coin;
}

const char* kHud = R"([
  {"name": "HUD", "components": [{"type": "RectTransform"},
    {"type": "UIInfos", "m_coinText": "Canvas/HUD/Coins", "m_settingsUI": "Canvas/Settings"},
    {"type": "UIControl", "m_pictureButton": "Canvas/HUD/Picture", "m_danceButton": "Canvas/HUD/Dance"}],
   "children": [
    {"name": "Coins", "components": [{"type": "RectTransform", "m_sizeDelta": [260, 80]}, {"type": "Text", "m_fontSize": 56}]},
    {"name": "Picture", "components": [{"type": "RectTransform"}]},
    {"name": "Dance", "components": [{"type": "RectTransform"}]}]},
  {"name": "Settings", "active": false, "components": [{"type": "RectTransform"}, {"type": "UISettings"}]}
])";

struct Hud : test::ScreenFixture {
  void SetUp() override {
    ScreenFixture::SetUp();
    LoadScreens(kHud);
  }
  std::string Shown() const { return Get<Text>("Canvas/HUD/Coins")->text(); }
};

TEST_F(Hud, FollowsTheBalanceAndCatchesUpAfterBeingHidden) {
  game->setCoin(120);
  EXPECT_EQ(Shown(), "120");
  Find("Canvas/HUD")->SetActive(false);
  game->setCoin(2147483647);
  EXPECT_EQ(Shown(), "120") << "a hidden HUD hears nothing";
  Show("Canvas/HUD");
  EXPECT_EQ(Shown(), "214748w");
  // Gives the text frames in which it could log an overflow; seven characters at font size 56 have
  // to fit the box of 260.
  h.RunFrames(2);
  EXPECT_FALSE(h.Logged(Text::kOverflowWarning)) << "the largest balance fits its box";
}

TEST_F(Hud, TheExtraButtonsFollowSetButtonsActive) {
  h.RunFrames(1);
  // The scene text leaves both buttons active, so finding them off after one frame shows that a
  // component switched them off.
  EXPECT_FALSE(Find("Canvas/HUD/Picture")->activeSelf());
  EXPECT_FALSE(Find("Canvas/HUD/Dance")->activeSelf());
  game->msgManager.Send(GameMsg(GameMsg::SET_BUTTONS_ACTIVE, true));
  EXPECT_TRUE(Find("Canvas/HUD/Picture")->activeSelf());
  EXPECT_TRUE(Find("Canvas/HUD/Dance")->activeSelf());
  game->msgManager.Send(GameMsg(GameMsg::SET_BUTTONS_ACTIVE, false));
  EXPECT_FALSE(Find("Canvas/HUD/Dance")->activeSelf());
}

TEST_F(Hud, OpeningSettingsPausesAndBackTitleReturnsToTheTitle) {
  Get<UIInfos>("Canvas/HUD")->OpenSettings();
  // The pause comes along with the settings screen that m_settingsUI names, which is why the scene
  // holds a real UISettings.
  EXPECT_TRUE(game->IsPause());
  game->msgManager.Send(GameMsg(GameMsg::BACK_TITLE_UI, {}));
  EXPECT_TRUE(App::instance()->sceneLoader()->sceneObject().activeSelf()) << "the title is loading";
  EXPECT_FALSE(game->IsPause());
}

}  // namespace
}  // namespace sp
