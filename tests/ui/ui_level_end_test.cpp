/*
 * Checks the level-completed screen: what each showing asks for, when its stars light, how the
 * multiplied reward is paid and how the screen leaves for the title. The fixture tests build the
 * screen from JSON and call its methods directly; the last test plays a level through its buttons
 * and watches a house ad. In both, the reward callback credits the balance at once, creditPending
 * holds while the coins fly, their landing starts the counter, and the title loads after the
 * counter has finished.
 */
#include "ui/ui_level_end.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "motion/clip.h"
#include "motion/rewarder.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "common/level_fixture.h"
#include "core/scene_loader.h"
#include "ui/house_ad_watch.h"
#include "ui/screen_fixture.h"
#include "ui/ui_infos.h"
#include "ui/ui_level_completed.h"

namespace sp {
namespace {

// Fields refer to other objects by their full path from the Canvas, so renaming an object means
// changing the paths too. End starts inactive, which lets a test set its inputs before it is
// shown. The arrow begins at -350, the left end of a meter 700 wide.
const char* kEndScreen = R"([
  {"name": "CoinInfo", "components": [{"type": "RectTransform", "m_anchoredPosition": [300, 800]}, {"type": "UIInfos", "m_countUp": true}]},
  {"name": "End", "active": false, "components": [{"type": "RectTransform"},
    {"type": "UILevelEnd", "m_rewarder": "Canvas/End/Meter", "m_rewardButton": "Canvas/End/Watch",
     "m_rewardCoinText": "Canvas/End/Offer", "m_coinFlyUI": "Canvas/End/Fly", "m_coinInfo": "Canvas/CoinInfo",
     "m_icon": "Canvas/End/Photo", "m_stars": ["Canvas/End/Star0", "Canvas/End/Star1", "Canvas/End/Star2"]},
    {"type": "UILevelCompleted"}],
   "children": [
    {"name": "Meter", "components": [{"type": "RectTransform", "m_sizeDelta": [700, 60]},
      {"type": "Rewarder", "m_arrow": "Canvas/End/Meter/Arrow", "m_moveDis": 700}],
     "children": [{"name": "Arrow", "components": [{"type": "RectTransform", "m_anchoredPosition": [-350, 0]}]}]},
    {"name": "Watch", "components": [{"type": "RectTransform"}]},
    {"name": "Offer", "components": [{"type": "RectTransform", "m_sizeDelta": [300, 80]}, {"type": "Text"}]},
    {"name": "Photo", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Star0", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Clip", "m_sprites": ["a.png", "b.png"]}]},
    {"name": "Star1", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Clip", "m_sprites": ["a.png", "b.png"]}]},
    {"name": "Star2", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Clip", "m_sprites": ["a.png", "b.png"]}]},
    {"name": "Fly", "components": [{"type": "RectTransform"},
      {"type": "UICoinFlyAnim", "m_listContent": "Canvas/End/Fly", "m_coinList": ["Canvas/End/Fly/Coin0", "Canvas/End/Fly/Coin1"]}],
     "children": [{"name": "Coin0", "components": [{"type": "RectTransform"}]},
                  {"name": "Coin1", "components": [{"type": "RectTransform", "m_anchoredPosition": [40, 0]}]}]}
  ]}])";

struct LevelEnd : test::ScreenFixture {
  UILevelEnd* end{nullptr};
  void SetUp() override {
    ScreenFixture::SetUp();
    LoadScreens(kEndScreen);
    end = Get<UILevelEnd>("Canvas/End");
    ASSERT_NE(end, nullptr);
  }
  // As the level does it: inputs, pause, show.
  void Open(int rate) {
    // The inputs are set while the screen is still inactive, so they are in place when Show
    // activates it. The pay is 30 for rate 0, 55 for rate 1 and 80 for rate 2.
    end->rate = rate;
    end->leveMoney = 30 + 25 * rate;
    game->setIsPause(true);
    Show("Canvas/End");
  }
  int LitStars() const {
    int lit = 0;
    // A star counts as lit when its clip stands on frame 1, the second of its two sprites. The
    // comparison adds 0 or 1.
    for (int i = 0; i < 3; ++i) lit += Get<Clip>("Canvas/End/Star" + std::to_string(i))->CurFrame() == 1;
    return lit;
  }
};

TEST_F(LevelEnd, AsksForAReviewOnTheFirstAndTwelfthShowingAndAnInterstitialOtherwise) {
  SceneObject* screen = Find("Canvas/End");
  // Runs one past the twelfth showing, to see that the interstitial comes back after the second
  // review.
  for (int showing = 1; showing <= 13; ++showing) {
    // Both flags are cleared in each round, so a value left by the showing before cannot satisfy
    // the checks. No frame runs after SetActive: the activation itself has to make the request.
    game->isShowNativeView = false;
    AdsManager::instance().canShowSplash = false;
    screen->SetActive(true);
    const bool review = showing == 1 || showing == 12;
    EXPECT_EQ(game->isShowNativeView, review) << "showing " << showing;
    EXPECT_EQ(AdsManager::instance().canShowSplash, !review) << "showing " << showing << ": interstitial asked for";
    // The stored value is the number of the next showing: 2 after the first, 13 after the twelfth.
    EXPECT_EQ(h.prefs().GetInt("rate"), showing + 1);
    screen->SetActive(false);
  }
}

// Real seconds after opening at which each star lit.
std::vector<double> StarTimes(LevelEnd& t, int rate) {
  t.Open(rate);
  // Game time stands still while the screen is open, so the stars have to be timed in real
  // seconds.
  EXPECT_EQ(Time::timeScale(), 0);
  std::vector<double> litAt;
  const double start = Time::realtimeSinceStartup();
  for (int frame = 0; frame < 150; ++frame) {
    t.h.RunFrames(1);
    // Records at most one star per frame. Stars lit together would get times a single frame apart,
    // which the spacing checks in the tests would reject.
    if (t.LitStars() > int(litAt.size())) litAt.push_back(Time::realtimeSinceStartup() - start);
  }
  return litAt;
}

TEST_F(LevelEnd, RateZeroLightsOneStarAfterHalfASecondWhilePaused) {
  const std::vector<double> at = StarTimes(*this, 0);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 0.5, 0.05);
}

TEST_F(LevelEnd, RateTwoLightsThreeStarsHalfASecondApartWhilePaused) {
  const std::vector<double> at = StarTimes(*this, 2);
  ASSERT_EQ(at.size(), 3u);
  // The expected times are 0.5, 1.0 and 1.5 seconds. The tolerance leaves room for sampling once
  // per frame.
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 0.5 * double(i + 1), 0.05) << "star " << i;
}

TEST_F(LevelEnd, PaysTheMultipliedAmountOnceAsTheRewardArrivesAndCountsItInWhenTheCoinsLand) {
  game->setCoin(100);
  Open(1);
  h.RunFrames(1);
  EXPECT_EQ(game->coin(), 100) << "the level paid when it completed; the screen only shows it";
  // 55 * 1.5 is 82.5, and the half coin is dropped.
  EXPECT_EQ(Get<Text>("Canvas/End/Offer")->text(), "+82") << "55 at ratio 1.5";

  // The request stops the meter even though no ad is ready. Without that the ratio would move on
  // during the next 30 frames, and the 82 expected below would not hold.
  end->RequestReward();
  h.RunFrames(30);
  EXPECT_EQ(Get<Rewarder>("Canvas/End/Meter")->Ratio(), 1.5f) << "frozen by the request";
  EXPECT_EQ(game->coin(), 100) << "no ad was loaded: nothing paid";

  auto* counter = Get<UIInfos>("Canvas/CoinInfo");
  // Once the first count has ended, the counter rests at 100, and any counting seen later must
  // come from the reward.
  ASSERT_TRUE(h.RunUntil([&] { return !counter->counting(); })) << "the level's pay is counted in";
  end->OnRewardCallback();
  EXPECT_EQ(game->coin(), 100 + 82) << "credited in the frame the reward arrives";
  // The reward is already credited and its coins are in flight, so this call and the two after it
  // must change nothing. A second payment would bring the balance to 264.
  end->OnRewardCallback();  // a second report of the same reward
  end->BackTitle();          // neither the back button nor Play again may skip the flying coins
  Get<UILevelCompleted>("Canvas/End")->NextLevel();
  EXPECT_TRUE(end->creditPending());
  EXPECT_TRUE(Find("Canvas/End")->activeSelf());
  EXPECT_EQ(game->coin(), 100 + 82);
  h.RunFrames(30);
  EXPECT_EQ(counter->shownCoin(), 100) << "the counter shows the coins only as they land";
  ASSERT_TRUE(h.RunUntil([&] { return !end->creditPending(); }));
  EXPECT_EQ(game->coin(), 100 + 82);
  EXPECT_TRUE(counter->counting()) << "the landed coins are counted in";
  // The coins have landed, yet the loader is still idle: landing and leaving are two separate
  // steps with the counter's run between them.
  EXPECT_FALSE(App::instance()->sceneLoader()->sceneObject().activeSelf()) << "leaving waits for the counter";
  ASSERT_TRUE(h.RunUntil([&] { return App::instance()->sceneLoader()->sceneObject().activeSelf(); }));
  EXPECT_EQ(counter->shownCoin(), 100 + 82);
  EXPECT_TRUE(App::instance()->sceneLoader()->sceneObject().activeSelf()) << "the title is loading";
  // Gives a late second payment time to show up.
  h.RunFrames(120);
  EXPECT_EQ(game->coin(), 100 + 82);
}

TEST_F(LevelEnd, BackTitleCreditsNothingMore) {
  game->setCoin(0);
  Open(2);
  h.RunFrames(2);
  // The level's 80 was only handed to the screen as a number to display, so leaving without a
  // reward must keep the balance at 0.
  end->BackTitle();
  h.RunFrames(60);
  EXPECT_EQ(game->coin(), 0) << "the screen pays nothing of its own";
}

// The whole offer with the desktop's house ads: the real workshop, the real buttons, the real ad.
HarnessOptions HouseAdRun() {
  HarnessOptions o;
  o.desktopServices = true;
  // The fixed seed and step make the run repeatable. With 30 steps to the second, RunFrames(30)
  // covers one second.
  o.seed = 7;
  o.fixedStep = 1.0 / 30;
  return o;
}

TEST(CompletedScreenWithHouseAds, TheMultiplierWatchedToItsClosePaysOnceWhenTheCoinsLand) {
  test::LevelFixture f(HouseAdRun());
  ASSERT_TRUE(f.Start(1, false)) << f.h.error();
  const std::string ctl = "Canvas/Safe/Controls/";
  for (const char* tap : {"GoodsList/Item0", "NextButton", "SprayList/Content/Item4", "NextButton", "NextButton", "DecalList/Item1", "NextButton"})
    ASSERT_TRUE(f.h.Tap(ctl + tap)) << tap;
  // The last NextButton tap completes the level. The screen need not appear in that same frame, so
  // the test waits for it.
  ASSERT_TRUE(f.h.RunUntil([&] { return f.Shown("Screens/LevelEnd"); }));
  auto* end = f.Get<UILevelEnd>("Screens/LevelEnd");
  ASSERT_NE(end, nullptr);

  // The first completion asks for a review; the back key dismisses that dialog and nothing under it.
  ASSERT_TRUE(f.h.RunUntil([] { return test::OverlayShowing() == "ReviewDialog"; }, 60));
  test::PressBack(f.h);
  f.h.RunFrames(2);
  EXPECT_EQ(test::OverlayShowing(), "");
  ASSERT_TRUE(f.Shown("Screens/LevelEnd")) << "the back key reached the screen under the dialog";
  const int credited = f.game->coin();
  // The whole balance equals the level's pay, so the level has paid once and the screen has added
  // nothing so far.
  EXPECT_EQ(credited, end->leveMoney);

  // The ad has to be ready before Watch is tapped; a request without one opens no ad.
  ASSERT_TRUE(f.h.RunUntil([] { return AdsManager::instance().IsRewardAdReady(); }));
  ASSERT_TRUE(f.h.Tap("Screens/LevelEnd/Watch"));
  ASSERT_EQ(test::OverlayShowing(), "RewardedAd");
  // Read after the tap, when the request has stopped the meter, so this is the amount that must be
  // paid when the ad closes.
  const int extra = end->RewardAmount();
  // The lowest ratio accepted is 1.5, in whole numbers and rounded down: a pay of 55 gives 165 / 2
  // = 82.
  EXPECT_GE(extra, end->leveMoney * 3 / 2);

  // Back during the countdown closes nothing: the ad cannot be closed yet, the screen never hears it.
  f.h.RunSeconds(5);
  test::PressBack(f.h);
  EXPECT_EQ(test::OverlayShowing(), "RewardedAd");
  EXPECT_TRUE(f.Shown("Screens/LevelEnd"));
  EXPECT_EQ(f.contentName(), "Level1");

  ASSERT_TRUE(f.h.WaitFor("RewardedAd/Close"));
  EXPECT_EQ(f.game->coin(), credited) << "nothing before the close";
  ASSERT_TRUE(f.h.Tap(At("RewardedAd/Close")));
  f.h.RunFrames(2);
  EXPECT_EQ(test::OverlayShowing(), "");
  // The ad's overlay goes first and the reward may come some frames later, so the test waits for
  // the credit instead of expecting it at once.
  ASSERT_TRUE(f.h.RunUntil([&] { return end->creditPending(); }, 30)) << "the coins fly";
  EXPECT_TRUE(f.Shown("Screens/LevelEnd/Fly"));
  EXPECT_EQ(f.game->coin(), credited + extra) << "paid as the reward arrived";
  // The payment is in the preferences while the coins are still flying, so storing it does not
  // depend on the animation finishing.
  EXPECT_EQ(f.h.prefs().GetInt("coin", 0), credited + extra) << "and stored";
  auto* counter = f.Get<UIInfos>("Screens/LevelEnd/CoinCounter");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->shownCoin(), credited) << "the counter waits for the coins";
  test::PressBack(f.h);
  EXPECT_EQ(f.contentName(), "Level1") << "the back key never skips coins in flight";

  ASSERT_TRUE(f.h.RunUntil([&] { return !end->creditPending(); }));
  EXPECT_EQ(f.game->coin(), credited + extra);
  // The counter counts the extra in, then the title loads.
  ASSERT_TRUE(f.h.RunUntil([&] { return App::instance()->sceneLoader()->sceneObject().activeSelf(); }));
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.contentName(), "UI");
  // One more second on the title, in which a repeated credit would show in the balance or in the
  // stored value.
  f.h.RunFrames(30);
  EXPECT_EQ(f.game->coin(), credited + extra) << "once";
  EXPECT_EQ(f.h.prefs().GetInt("coin", 0), credited + extra);
}

}  // namespace
}  // namespace sp
