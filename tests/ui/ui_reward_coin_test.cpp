/*
 * Checks the dialog that pays 300 coins for a watched ad. The reward callback credits the balance
 * at once, the dialog stays open while the coins fly, and their landing closes it. Opening the
 * dialog turns the painter's mouse input off and closing it turns the input on again. The fixture
 * tests call the dialog's methods directly, while the last test runs a house ad over a real level,
 * where the back key must act on the ad and not on the dialog below.
 */
#include "ui/ui_reward_coin.h"

#include <gtest/gtest.h>

#include "painting/mouse_painter.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"
#include "common/level_fixture.h"
#include "services/ads_manager.h"
#include "ui/house_ad_watch.h"
#include "ui/screen_fixture.h"
#include "ui/ui_infos.h"

namespace sp {
namespace {

// The dialog over a painting level, and one without a painter.
const char* kDialogs = R"([
  {"name": "CoinInfo", "components": [{"type": "RectTransform", "m_anchoredPosition": [-300, 850]}, {"type": "UIInfos"}]},
  {"name": "Painter", "components": [{"type": "MousePainter"}]},
  {"name": "Dialog", "active": false, "components": [{"type": "RectTransform"},
    {"type": "UIRewardCoin", "m_coinText": "Canvas/Dialog/Amount", "m_coinFlyUI": "Canvas/Dialog/Fly",
     "m_coinInfo": "Canvas/CoinInfo", "m_rewardButton": "Canvas/Dialog/Watch", "m_mousePainter": "Canvas/Painter"}],
   "children": [
    {"name": "Amount", "components": [{"type": "RectTransform", "m_sizeDelta": [300, 80]}, {"type": "Text"}]},
    {"name": "Watch", "components": [{"type": "RectTransform"}]},
    {"name": "Fly", "active": false, "components": [{"type": "RectTransform"},
      {"type": "UICoinFlyAnim", "m_listContent": "Canvas/Dialog/Fly", "m_coinList": ["Canvas/Dialog/Fly/Coin0"]}],
     "children": [{"name": "Coin0", "components": [{"type": "RectTransform"}]}]}]},
  {"name": "Plain", "active": false, "components": [{"type": "RectTransform"}, {"type": "UIRewardCoin"}]}
])";

struct RewardCoin : test::ScreenFixture {
  UIRewardCoin* dialog{nullptr};
  MousePainter* painter{nullptr};
  void SetUp() override {
    ScreenFixture::SetUp();
    LoadScreens(kDialogs);
    dialog = Get<UIRewardCoin>("Canvas/Dialog");
    painter = Find("Canvas/Painter")->GetComponent<MousePainter>();
    // Both pointers are used unchecked in the tests, so a wrong path in the JSON has to stop the
    // test here.
    ASSERT_TRUE(dialog && painter);
  }
};

TEST_F(RewardCoin, AWatchedAdPaysThreeHundredOnceAsTheRewardArrivesThenClosesWhenTheCoinsLand) {
  game->setCoin(50);
  auto* counter = Get<UIInfos>("Canvas/CoinInfo");
  Show("Canvas/Dialog");
  h.RunFrames(1);
  EXPECT_EQ(Get<Text>("Canvas/Dialog/Amount")->text(), "300");
  dialog->OnRewardCallback();
  EXPECT_EQ(game->coin(), 350) << "credited in the frame the reward arrives";
  // 50 + 300 is 350, and paying this repeat as well would give 650.
  dialog->OnRewardCallback();  // the SDK reports the same reward twice
  dialog->Close();             // ignored: the coins are on their way
  EXPECT_EQ(game->coin(), 350);
  h.RunFrames(30);
  EXPECT_TRUE(Find("Canvas/Dialog")->activeSelf());
  EXPECT_EQ(counter->shownCoin(), 50) << "the counter shows the coins only as they land";
  // The dialog closes before the counter is done. CoinInfo lies outside the dialog, so it can go
  // on counting from 50 to 350 after the dialog is gone.
  ASSERT_TRUE(h.RunUntil([&] { return !Find("Canvas/Dialog")->activeSelf(); }));
  EXPECT_EQ(game->coin(), 350);
  ASSERT_TRUE(h.RunUntil([&] { return !counter->counting(); }));
  EXPECT_EQ(counter->shownCoin(), 350);
  // Here the dialog closed by itself after the coins landed, and that way out has to give painting
  // back just as Close does.
  EXPECT_TRUE(painter->mouseEnabled);
  h.RunFrames(120);
  EXPECT_EQ(game->coin(), 350);
}

TEST_F(RewardCoin, PaintingIsOffExactlyWhileTheDialogIsOpen) {
  // The second round shows that closing leaves the dialog fit to be opened again, with the painter
  // switched off once more.
  for (int round = 0; round < 2; ++round) {
    Show("Canvas/Dialog");
    EXPECT_FALSE(painter->mouseEnabled) << "round " << round;
    dialog->RequestReward();  // no ad loaded: the dialog stays
    h.RunFrames(2);
    EXPECT_TRUE(Find("Canvas/Dialog")->activeSelf());
    dialog->Close();
    EXPECT_FALSE(Find("Canvas/Dialog")->activeSelf());
    EXPECT_TRUE(painter->mouseEnabled) << "round " << round;
  }
}

TEST_F(RewardCoin, ADialogWithoutPainterOrAnimationPaysAndCloses) {
  game->setCoin(0);
  auto* plain = Get<UIRewardCoin>("Canvas/Plain");
  Show("Canvas/Plain");
  h.RunFrames(1);
  // This dialog has none of its references set. With no coins to fly there is nothing to wait for,
  // so it pays and closes within the callback; no frame runs before the checks.
  plain->OnRewardCallback();
  EXPECT_EQ(game->coin(), 300);
  EXPECT_FALSE(Find("Canvas/Plain")->activeSelf());
}

// The dialog in the real workshop with the desktop's house ads, opened by a tap on locked goods.
TEST(RewardCoinWithHouseAds, WatchedToItsCloseByTheBackKeyPaysThreeHundredOnceAndStaysInTheLevel) {
  HarnessOptions o;
  o.desktopServices = true;
  // Each frame advances 1/30 of a second, so the 60 frames at the end cover two seconds.
  o.fixedStep = 1.0 / 30;
  test::LevelFixture f(o);
  ASSERT_TRUE(f.Start(1, false)) << f.h.error();
  ASSERT_TRUE(f.h.Tap("Canvas/Safe/Controls/GoodsList/Item3"));  // 500 coins, and the balance is 0
  ASSERT_TRUE(f.Shown("Screens/RewardCoin"));
  auto* painter = f.Get<MousePainter>("Level1");
  ASSERT_NE(painter, nullptr);
  EXPECT_FALSE(painter->mouseEnabled);

  // Waits for an ad first, because a request made without one leaves the dialog as it is.
  ASSERT_TRUE(f.h.RunUntil([] { return AdsManager::instance().IsRewardAdReady(); }));
  ASSERT_TRUE(f.h.Tap("Screens/RewardCoin/Card/Watch"));
  ASSERT_EQ(test::OverlayShowing(), "RewardedAd");
  f.h.RunSeconds(3);
  test::PressBack(f.h);
  EXPECT_EQ(test::OverlayShowing(), "RewardedAd") << "no closing before the ad offers it";
  EXPECT_TRUE(f.Shown("Screens/RewardCoin")) << "the back key never reaches the dialog under the ad";

  // The close control marks the end of the countdown. The same key that did nothing above closes
  // the ad from here on.
  ASSERT_TRUE(f.h.WaitFor("RewardedAd/Close"));
  test::PressBack(f.h);  // now it closes the ad, and only the ad
  EXPECT_EQ(test::OverlayShowing(), "");
  EXPECT_TRUE(f.Shown("Screens/RewardCoin"));
  // Closing the ad and receiving its reward are separate events, so the test waits for the credit.
  ASSERT_TRUE(f.h.RunUntil([&] { return f.Get<UIRewardCoin>("Screens/RewardCoin")->creditPending(); }, 30)) << "the coins fly";
  EXPECT_EQ(f.game->coin(), 300) << "paid as the reward arrived";
  EXPECT_EQ(f.h.prefs().GetInt("coin", 0), 300) << "and stored";
  // A new ad has to be ready before the second tap. Otherwise the missing overlay could simply
  // mean that there was no ad to show.
  ASSERT_TRUE(f.h.RunUntil([] { return AdsManager::instance().IsRewardAdReady(); }));
  ASSERT_TRUE(f.Shown("Screens/RewardCoin")) << "the coins are still in flight";
  // The result of the tap is not checked, since the button may refuse it while the coins fly. What
  // counts is that no ad opens.
  f.h.Tap("Screens/RewardCoin/Card/Watch");  // a second tap while they fly
  EXPECT_EQ(test::OverlayShowing(), "") << "no second ad, which would pay nothing";
  ASSERT_TRUE(f.h.RunUntil([&] { return !f.Shown("Screens/RewardCoin"); }));
  EXPECT_EQ(f.game->coin(), 300);
  EXPECT_TRUE(painter->mouseEnabled);
  f.h.RunFrames(60);
  EXPECT_EQ(f.game->coin(), 300) << "once";
  EXPECT_EQ(f.contentName(), "Level1");
  // The item that opened the dialog stays locked: the 300 coins are still short of its price of
  // 500, and the payment must not unlock it.
  EXPECT_FALSE(f.game->GetGoodsItemUnlock(3)) << "the coins buy nothing by themselves";
}

}  // namespace
}  // namespace sp
