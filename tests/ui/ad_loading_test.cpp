// The ad indicator and the wait behind a watch-an-ad button, on the real screens in the real
// workshop, with the scripted ads SDK deciding when a video loads and whether one comes at all.
#include "ui/ad_loading.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/level_fixture.h"
#include "motion/rewarder.h"
#include "platform/core/transform.h"
#include "platform/device/deployment_settings.h"
#include "platform/sdk/scripted_ads_sdk.h"
#include "platform/sdk/scripted_consent_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "ui/ui_level_end.h"
#include "ui/ui_reward_coin.h"

namespace sp {
namespace {

// Drives the rewarded-video button through its states: a video still loading, one ready, a wait
// that times out, and a dialog closed in mid-wait. Workshop boots a level and brings the ads SDK
// up to the point where the first rewarded load is pending; from then on Answer settles each load,
// with a video or without one. The tests then read the indicator's text, whether the button can be
// tapped, and how often the newest ad was shown. Workshop::Start must succeed before any other
// helper is used, because it fills in the scripted services they reach through.
const char* kDialog = "Screens/RewardCoin";
const char* kWatch = "Screens/RewardCoin/Card/Watch";
const char* kIndicator = "Screens/RewardCoin/Card/Watch/AdLoading";

struct Texts {
  const char* lang;
  const char* loading;
  const char* noVideo;
};
const Texts kEnglish{"en", "Loading ad...", "No video right now, try again later"};
const Texts kChinese{"zh", "广告加载中…", "暂时没有视频，请稍后再试"};

HarnessOptions In(const char* lang) {
  HarnessOptions o;
  o.lang = lang;
  o.fixedStep = 1.0 / 30;
  return o;
}

// The workshop with its ads started: consent answered, the SDK up, the first video being loaded.
struct Workshop {
  explicit Workshop(const char* lang) : f(In(lang)) {}
  test::LevelFixture f;
  ScriptedServices s{};

  // Consent is set to allow requests before the level starts, and the update is completed before
  // the SDK's initialization, with a frame after each so the game can react. The result is true
  // only if a rewarded load is now pending, which is what the first Answer settles.
  bool Start() {
    if (!f.h.started()) return false;
    s = f.h.services();
    s.consent->canRequest = true;
    if (!f.Start(1, false)) return false;
    s.consent->CompleteUpdate();
    f.h.RunFrames(1);
    s.ads->CompleteInitialize(InitializationStatus{{"HouseAds", AdapterState::Ready}});
    f.h.RunFrames(1);
    return s.ads->HasPendingLoad(AdFormat::Rewarded);
  }
  // With fill false the load ends without a video. The extra frame lets the screen catch up before
  // a test reads it.
  void Answer(bool fill) {
    s.ads->CompleteLoad(AdFormat::Rewarded, fill);
    f.h.RunFrames(1);
  }
  bool OpenDialog() { return f.h.Tap("Canvas/Safe/Controls/GoodsList/Item3") && f.Shown(kDialog); }  // 500 coins, balance 0
  std::string Indicator() const { return f.Shown(kIndicator) ? f.Get<Text>(kIndicator)->text() : "(hidden)"; }
  bool Watchable(const std::string& button) const { return f.Get<Button>(button)->interactable(); }
  // Counts the shows of the newest rewarded ad only, and gives 0 when there has been none.
  int Shows() const {
    auto ad = s.ads->LastAd(AdFormat::Rewarded);
    return ad ? ad->shows : 0;
  }
};

TEST(AdIndicator, IsJudgedAfreshEachTimeTheDialogOpens) {
  Workshop w("en");
  ASSERT_TRUE(w.Start()) << w.f.h.error();
  ASSERT_TRUE(w.OpenDialog());
  EXPECT_EQ(w.Indicator(), kEnglish.loading);
  w.Answer(true);
  EXPECT_EQ(w.Indicator(), "(hidden)") << "a video can show";

  ASSERT_TRUE(w.f.h.Tap(kWatch));
  ASSERT_EQ(w.Shows(), 1);
  auto ad = w.s.ads->LastAd(AdFormat::Rewarded);
  // The reward is earned before the ad closes, as when a video is watched to its end; the dialog
  // is then expected to go away by itself.
  ad->Open(), ad->EarnReward(), ad->Close();
  ASSERT_TRUE(w.f.h.RunUntil([&] { return !w.f.Shown(kDialog); })) << "paid, and the coins landed";

  ASSERT_TRUE(w.OpenDialog());
  EXPECT_EQ(w.Indicator(), kEnglish.loading) << "the next video is still loading";
  EXPECT_TRUE(w.Watchable(kWatch));
  w.Answer(true);
  EXPECT_EQ(w.Indicator(), "(hidden)");
}

// No fill: the wait ends after the deployment's timeout with a message, and Watch works again.
class NoVideo : public ::testing::TestWithParam<Texts> {};

TEST_P(NoVideo, TheRewardDialogSaysSoAndWatchWorksAgain) {
  Workshop w(GetParam().lang);
  ASSERT_TRUE(w.Start()) << w.f.h.error();
  const double timeout = DeploymentSettings::instance().adPacing.rewardedLoadTimeoutSeconds;
  ASSERT_TRUE(w.OpenDialog());
  // The first load fails before the tap, so no video is ready or on its way and the tap itself has
  // to ask for a new one.
  w.Answer(false);
  ASSERT_TRUE(w.f.h.Tap(kWatch));
  EXPECT_FALSE(w.Watchable(kWatch)) << "waiting for a video";
  EXPECT_EQ(w.Indicator(), GetParam().loading);
  ASSERT_TRUE(w.s.ads->HasPendingLoad(AdFormat::Rewarded)) << "the tap asked for a video";
  // This second empty answer must not end the wait early: the loading text and the disabled button
  // have to last until the timeout.
  w.Answer(false);
  w.f.h.RunSeconds(timeout - 1);
  EXPECT_EQ(w.Indicator(), GetParam().loading);
  EXPECT_FALSE(w.Watchable(kWatch));
  // Together with the run above this reaches timeout - 1 + 1.5, half a second past the limit, so
  // the two looks fall on either side of it.
  w.f.h.RunSeconds(1.5);
  EXPECT_EQ(w.Indicator(), GetParam().noVideo);
  EXPECT_TRUE(w.Watchable(kWatch));
  EXPECT_TRUE(w.f.h.Logged("No rewarded ad arrived within"));
  // For a person to look at, when SPRAYSHOP_SHOTS names a folder.
  if (const char* dir = std::getenv("SPRAYSHOP_SHOTS")) {
    w.f.h.RunFrames(2);
    w.f.h.Screenshot(std::string(dir) + "/novideo_" + GetParam().lang + ".png");
  }

  // Tried again, and this time a video comes while the player waits: it shows by itself.
  ASSERT_TRUE(w.f.h.Tap(kWatch));
  EXPECT_EQ(w.Indicator(), GetParam().loading);
  // No second tap follows; the waiting button has to show the video within the single frame that
  // Answer runs.
  w.Answer(true);
  EXPECT_EQ(w.Shows(), 1);
  EXPECT_EQ(w.Indicator(), "(hidden)");
  EXPECT_TRUE(w.Watchable(kWatch));
}

INSTANTIATE_TEST_SUITE_P(Languages, NoVideo, ::testing::Values(kEnglish, kChinese), [](const auto& info) { return std::string(info.param.lang); });

TEST(AdIndicator, ClosingTheDialogWhileWaitingStartsNoAdLater) {
  Workshop w("en");
  ASSERT_TRUE(w.Start()) << w.f.h.error();
  ASSERT_TRUE(w.OpenDialog());
  ASSERT_TRUE(w.f.h.Tap(kWatch));
  w.f.Get<UIRewardCoin>(kDialog)->Close();
  // The load that the wait depended on finishes only after the dialog is closed, and the five
  // frames give a late show time to appear.
  w.Answer(true);
  w.f.h.RunFrames(5);
  EXPECT_EQ(w.Shows(), 0) << "the player left; the video waits for the next tap";
}

TEST(AdIndicator, WithNoVideoTheCompletedScreensMeterMovesAgain) {
  Workshop w("en");
  ASSERT_TRUE(w.Start()) << w.f.h.error();
  // Plays the level through to its end screen; a tap that fails stops the test and names the
  // control.
  for (const char* tap : {"GoodsList/Item0", "NextButton", "SprayList/Content/Item4", "NextButton", "NextButton", "DecalList/Item1", "NextButton"})
    ASSERT_TRUE(w.f.h.Tap(std::string("Canvas/Safe/Controls/") + tap)) << tap;
  ASSERT_TRUE(w.f.h.RunUntil([&] { return w.f.Shown("Screens/LevelEnd"); }));
  w.f.h.RunFrames(2);
  w.Answer(false);
  auto* meter = w.f.Get<Rewarder>("Screens/LevelEnd/Meter");
  ASSERT_NE(meter, nullptr);
  ASSERT_TRUE(w.f.h.Tap("Screens/LevelEnd/Watch"));
  EXPECT_TRUE(meter->IsPause());
  EXPECT_FALSE(w.Watchable("Screens/LevelEnd/Watch"));
  w.Answer(false);
  w.f.h.RunSeconds(DeploymentSettings::instance().adPacing.rewardedLoadTimeoutSeconds + 0.5);
  EXPECT_EQ(w.f.Get<Text>("Screens/LevelEnd/Watch/AdLoading")->text(), kEnglish.noVideo);
  EXPECT_TRUE(w.Watchable("Screens/LevelEnd/Watch"));
  EXPECT_FALSE(meter->IsPause());
  SceneObject* arrow = w.f.Find("Screens/LevelEnd/Meter/Arrow");
  ASSERT_NE(arrow, nullptr);
  // The pause flag alone would not prove that the arrow moves, so its position is compared across
  // three frames.
  const float x = arrow->transform().localPosition().x;
  w.f.h.RunFrames(3);
  EXPECT_NE(arrow->transform().localPosition().x, x) << "the arrow sweeps again";
}

}  // namespace
}  // namespace sp
