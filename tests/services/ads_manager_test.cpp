/*
 * Takes the ad manager through its life one event at a time, with scripted ad, consent, mediation,
 * update and analytics services in place of real ones. A test starts the ads, often with StartAds,
 * obtains a loaded ad through Loaded, and then opens, closes or rewards that ad itself. Such
 * events wait for the next Frame, so checks on what they caused come after one. The wall clock is
 * set by hand, which lets gaps between ads and their expiry be tested without waiting. Load counts
 * are totals since the test began.
 */
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "services/services_fixture.h"

namespace sp {
namespace {

using AdsRules = ServicesFixture;

// ---- rewarded: one payment per show, after the close ----------------------------------------

struct RewardCase {
  const char* name;
  std::vector<std::string> steps;  // open, earn, close, next (a second show begins)
  std::vector<std::string> expected;  // what the first show's callbacks saw, in order
  const char* logged;                 // a line that must be in the log, or nullptr
};

class RewardOrder : public AdsRules, public ::testing::WithParamInterface<RewardCase> {};

// Shows one rewarded ad, plays the case's steps on it and compares the order in which its
// callbacks ran. An earned reward is held until the close: open, earn, close gives show, close,
// reward. If the close came first, the reward is paid when it is earned.
TEST_P(RewardOrder, PaysAtMostOnceAfterTheClose) {
  StartAds();
  std::vector<std::string> seen;
  auto ad = Loaded(AdFormat::Rewarded);
  ASSERT_TRUE(ads().IsRewardAdReady());
  // The callbacks are passed as reward, show, close, which is not the order they run in.
  ads().ShowRewardAd([&] { seen.push_back("reward"); }, [&] { seen.push_back("show"); }, [&] { seen.push_back("close"); });
  std::shared_ptr<ScriptedAd> first = ad;
  for (const std::string& step : GetParam().steps) {
    if (step == "open") first->Open();
    else if (step == "earn") first->EarnReward();
    else if (step == "close") first->Close();
    else if (step == "next") {
      // Starts a second show while the test keeps its hold on the first ad. The second one's
      // reward would add "next reward", which no case expects, so a late reward credited to the
      // wrong show fails the comparison.
      auto next = Loaded(AdFormat::Rewarded);
      ASSERT_TRUE(next);
      ads().ShowRewardAd([&] { seen.push_back("next reward"); });
    }
    Frame();
  }
  EXPECT_EQ(seen, GetParam().expected);
  if (GetParam().logged) {
    EXPECT_TRUE(h.Logged(GetParam().logged));
  }
}

// In twice, the first earn is noted, the second is ignored, the close pays once, and the third
// earn is ignored too: show, close, reward. In late_after_next_show the first show's reward comes
// when the second has begun and is paid to neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardOrder,
    ::testing::Values(RewardCase{"before_close", {"open", "earn", "close"}, {"show", "close", "reward"}, nullptr},
                      RewardCase{"after_close", {"open", "close", "earn"}, {"show", "close", "reward"}, nullptr},
                      RewardCase{"never", {"open", "close"}, {"show", "close"}, nullptr},
                      RewardCase{"twice", {"open", "earn", "earn", "close", "earn"}, {"show", "close", "reward"},
                                 "already paid; ignored"},
                      RewardCase{"twice_after_close", {"open", "close", "earn", "earn"}, {"show", "close", "reward"},
                                 "already paid; ignored"},
                      RewardCase{"late_after_next_show", {"open", "close", "next", "earn"}, {"show", "close"},
                                 "arrived after the next one began; ignored"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsRules, NeverEarnedLeavesTheRewardEndFlagUntilTheNextShow) {
  StartAds();
  auto ad = Loaded(AdFormat::Rewarded);
  ads().ShowRewardAd([] {});
  // Closed without a reward. The flag then stays set until another show starts, which is checked
  // on both sides of the second ShowRewardAd.
  ad->Open(), ad->Close();
  Frame();
  EXPECT_TRUE(ads().isRewardEnd);
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::Rewarded)], 2) << "the next rewarded ad loads at the close";
  Loaded(AdFormat::Rewarded);
  ads().ShowRewardAd([] {});
  EXPECT_FALSE(ads().isRewardEnd);
}

TEST_F(AdsRules, ShowWithoutALoadedAdLoadsAndShowsNothing) {
  StartAds();
  s.ads->CompleteLoad(AdFormat::Rewarded, false);  // no fill: no retry
  Frame();
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::Rewarded)], 1);
  bool called = false;
  ads().ShowRewardAd([&] { called = true; }, [&] { called = true; }, [&] { called = true; });
  ads().ShowInterstitial(30, [&] { called = true; }, [&] { called = true; });
  // Totals since the start: the first rewarded load had failed, and asking for a show without an
  // ad starts the second. The interstitial's only load also comes from the request to show it.
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::Rewarded)], 2);
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::Interstitial)], 1);
  Frame(3);
  EXPECT_FALSE(called);
}

// ---- interstitial gap ---------------------------------------------------------------------

class InterstitialGap : public AdsRules, public ::testing::WithParamInterface<std::pair<double, int>> {};

// The parameter gives the seconds to wait and the number of shows expected. The same wait is tried
// twice, first from iadTime as the start of ads left it, then from the iadTime that the first ad's
// close wrote.
TEST_P(InterstitialGap, ThirtySecondsFromTheStartOfAdsAndFromTheLastClose) {
  StartAds();
  game().CreateLevel(false);  // every level creation loads one
  auto first = Loaded(AdFormat::Interstitial);
  ASSERT_TRUE(first);
  const auto [wait, shows] = GetParam();
  SetNowUtcSecondsForTests(ads().iadTime + wait);
  ads().ShowInterstitial(30);
  EXPECT_EQ(first->shows, shows);
  EXPECT_TRUE(ads().iad) << "a refused interstitial stays loaded";
  if (!shows) return;
  first->Open(), first->Close();
  Frame();
  ads().LoadIad();
  auto second = Loaded(AdFormat::Interstitial);
  SetNowUtcSecondsForTests(ads().iadTime + wait);
  ads().ShowInterstitial(30);
  EXPECT_EQ(second->shows, 1) << "counted from the close";
}

// At 29.99 s the ad is refused and at 30 s it shows, so the limit itself is long enough.
INSTANTIATE_TEST_SUITE_P(Seconds, InterstitialGap, ::testing::Values(std::pair{29.0, 0}, std::pair{29.99, 0}, std::pair{30.0, 1}));

// ---- app-open -----------------------------------------------------------------------------

TEST_F(AdsRules, NoAppOpenBeforeTheFirstInterstitialRequest) {
  StartAds();
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::AppOpen)], 1) << "one at the SDK's start";
  // With the only app-open load failed there is nothing to show, so a resume that acts at all
  // would reveal itself as another load.
  s.ads->CompleteLoad(AdFormat::AppOpen, false);
  Frame();
  Resume();
  Frame();
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::AppOpen)], 1) << "resumes do nothing before ShowInterstitial";
  ads().ShowInterstitial(30);
  Resume();
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::AppOpen)], 2);
}

TEST_F(AdsRules, AppOpenExpiresFourHoursAfterItsLoad) {
  StartAds();
  // Needed first, since resumes bring no app-open ad until an interstitial has been requested.
  ads().ShowInterstitial(30);
  auto sad = Loaded(AdFormat::AppOpen);
  // sadTime holds the moment of expiry, not of loading: 4 x 3600 = 14400 s after the load.
  EXPECT_NEAR(ads().sadTime - NowUtcSeconds(), 4 * 3600.0, 0.1);
  // The two halves differ by one second: with the clock set 32 s before the expiry, the resume
  // shows the ad; set 31 s before it, the resume throws the ad away and loads another.
  SetNowUtcSecondsForTests(ads().sadTime - 32);
  Resume();
  EXPECT_EQ(sad->shows, 1);

  sad->Open(), sad->Close();
  // Sixty frames outlast the pause after a close, during which a resume shows nothing; otherwise
  // that pause, and not the expiry, could keep the second ad from showing.
  Frame(60);
  auto fresh = Loaded(AdFormat::AppOpen);
  ASSERT_TRUE(fresh);
  SetNowUtcSecondsForTests(ads().sadTime - 31);
  const int loads = s.ads->loadCalls[int(AdFormat::AppOpen)];
  Resume();
  EXPECT_EQ(fresh->shows, 0);
  EXPECT_TRUE(fresh->destroyed);
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::AppOpen)], loads + 1);
}

TEST_F(AdsRules, ResumeWithinFortyNineFramesOfACloseShowsNoAppOpen) {
  StartAds();
  ads().ShowInterstitial(30);
  auto sad = Loaded(AdFormat::AppOpen);
  game().CreateLevel(false);
  auto iad = Loaded(AdFormat::Interstitial);
  SetNowUtcSecondsForTests(ads().iadTime + 30);
  ads().ShowInterstitial(30);
  iad->Open(), iad->Close();
  Frame();  // closed: state 2, then this frame's countdown
  // Starts at 1 for the Frame above. The loop resumes and steps once per turn, so 48 turns bring
  // the count to the expected 49, when adState is back at 0 and a resume shows the ad again.
  int frames = 1;
  while (ads().adState != 0) {
    Resume();
    ASSERT_EQ(sad->shows, 0) << "frame " << frames << " after the close";
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 49);
  Resume();
  EXPECT_EQ(sad->shows, 1);
}

TEST_F(AdsRules, ReturnFromTheReviewDialogShowsNoAppOpen) {
  StartAds();
  ads().ShowInterstitial(30);
  auto sad = Loaded(AdFormat::AppOpen);
  game().ShowReview();
  EXPECT_TRUE(game().isShowNativeView);
  // This resume uses up isShowNativeView, which ShowReview set, instead of showing the ad.
  Resume();
  EXPECT_EQ(sad->shows, 0);
  EXPECT_FALSE(game().isShowNativeView);
  Resume();
  EXPECT_EQ(sad->shows, 1) << "the next resume is an ordinary one";
}

// ---- consent and start --------------------------------------------------------------------

struct ConsentCase {
  const char* name;
  std::optional<FormError> updateError;
  // What the consent service answers to canRequest after the update. When the update succeeded and
  // this is false, a form is asked for.
  bool canRequestAfterUpdate;
  std::optional<FormError> formError;
  std::vector<std::string> lines;
  int forms;
};

class ConsentFlow : public AdsRules, public ::testing::WithParamInterface<ConsentCase> {};

// Takes the consent steps in order, update and then form, and expects exactly one start of the ads
// in each case, errors included.
TEST_P(ConsentFlow, InitialisesTheAdsWhateverTheOutcome) {
  const ConsentCase& c = GetParam();
  Frame();
  EXPECT_EQ(s.ads->initializeCalls, 0);
  s.consent->canRequest = c.canRequestAfterUpdate;
  s.consent->CompleteUpdate(c.updateError);
  Frame();
  s.consent->CompleteForm(c.formError);
  Frame();
  EXPECT_EQ(s.consent->formRequests, c.forms);
  EXPECT_EQ(s.ads->initializeCalls, 1);
  for (auto& line : c.lines) EXPECT_TRUE(h.Logged(line)) << line;
  ASSERT_EQ(s.consent->updates.size(), 1u);
  EXPECT_FALSE(s.consent->updates[0].tagForUnderAgeOfConsent);
  EXPECT_EQ(s.consent->updates[0].testDeviceHashedIds.front(), "SIMULATOR");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentFlow,
    ::testing::Values(ConsentCase{"update_error", FormError{"offline"}, false, std::nullopt, {"===============UMP.Update.error:offline"}, 0},
                      ConsentCase{"can_request", std::nullopt, true, std::nullopt, {"===============UMP.Update.CanRequestAds:true"}, 0},
                      ConsentCase{"form_shown", std::nullopt, false, std::nullopt, {"================UMP.Update.showSuccess"}, 1},
                      ConsentCase{"form_error", std::nullopt, false, FormError{"no form"}, {"==================UMP.Update.showError:no form"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsRules, ConsentFromAnEarlierRunStartsAdsBeforeTheUpdateCompletes) {
  // Set before the first Frame, as if remembered from an earlier run. The start of ads must not
  // wait for the update, and the update's end must not start them twice.
  s.consent->canRequest = true;
  Frame();
  EXPECT_EQ(s.ads->initializeCalls, 1);
  EXPECT_EQ(s.consent->pendingUpdates.size(), 1u) << "the update still runs";
  s.consent->CompleteUpdate();
  Frame();
  EXPECT_EQ(s.ads->initializeCalls, 1) << "a second InitAds does nothing";
}

TEST_F(AdsRules, SecondInitAdsDoesNothingUntilAStartWithoutStatus) {
  s.consent->canRequest = true;
  Frame();
  ads().Init(true);
  ads().Init(true);
  EXPECT_EQ(s.ads->initializeCalls, 1) << "initialising";
  // A start answered without a status leaves _isInitialized empty, and the next Init may then try
  // again.
  s.ads->CompleteInitialize(std::nullopt);
  Frame();
  EXPECT_FALSE(ads()._isInitialized.has_value());
  ads().Init(true);
  s.ads->CompleteInitialize(InitializationStatus{{"A", AdapterState::NotReady}, {"B", AdapterState::Ready}});
  Frame();
  EXPECT_EQ(s.ads->initializeCalls, 2);
  EXPECT_EQ(ads()._isInitialized, std::optional<bool>(true));
  EXPECT_TRUE(h.Logged("Adapter: A not ready."));
  EXPECT_TRUE(h.Logged("Adapter: B is initialized."));
  ads().Init(true);
  EXPECT_EQ(s.ads->initializeCalls, 2) << "initialised";
}

TEST_F(AdsRules, PrivacyButtonIsEnabledOnlyWhenOptionsAreRequired) {
  Frame();
  auto* button = SceneObject::Create("Privacy")->AddComponent<Button>();
  s.consent->requirement = PrivacyOptionsRequirementStatus::Unknown;
  ads().setPrivacyButton(button);
  EXPECT_FALSE(button->interactable());
  // A new requirement reaches the button only when something makes the manager look again: here
  // the finished update, below the closed privacy form, even though it closed with an error.
  s.consent->requirement = PrivacyOptionsRequirementStatus::Required;
  s.consent->CompleteUpdate();
  Frame();
  EXPECT_TRUE(button->interactable());
  ads().ShowPrivacyOptionsForm();
  s.consent->requirement = PrivacyOptionsRequirementStatus::NotRequired;
  s.consent->CompletePrivacyForm(FormError{"closed"});
  Frame();
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(h.Logged("================UMP.ShowPrivacy.error:closed"));
}

TEST_F(AdsRules, MediationNetworksHearTheConsentInOrder) {
  StartAds();
  const std::vector<MediationConsentSetting> expected{
      {"AppLovin", "HasUserConsent", "true"},    {"AppLovin", "DoNotSell", "true"},
      {"ironSource", "Consent", "true"},         {"ironSource", "MetaData do_not_sell", "true"},
      {"EngineAds", "gdpr.consent", "true"},     {"EngineAds", "privacy.consent", "true"},
      {"Chartboost", "GDPR", "NonBehavioral"},   {"Chartboost", "CCPA", "OptInSale"},
      {"LiftoffMonetize", "GDPRStatus v1.0.0", "true"}, {"LiftoffMonetize", "CCPAStatus", "true"},
      {"InMobi", "gdpr_consent_available", "true"},     {"InMobi", "gdpr", "1"}};
  EXPECT_EQ(s.mediation->settings, expected);
}

// ---- banner, sound, settings --------------------------------------------------------------

TEST_F(AdsRules, EmptyBannerIdNeverLoadsAndSaysNothing) {
  StartAds();
  // The start writes lines of its own, which would spoil the check for an empty log.
  Log::ClearLines();
  ads().LoadBanner();
  ads().ShowBanner(), ads().HideBanner(), ads().RemoveBanner();
  EXPECT_EQ(s.ads->bannersCreated, 0);
  EXPECT_FALSE(ads().bad);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AdsRules, FullScreenAdsDuckTheMusicAndLeaveTheMuteFlags) {
  StartAds();
  AudioManager* audio = App::instance()->audioManager();
  // Muted beforehand, so that the end of the test can tell a flag left alone from one the ad
  // reset.
  audio->SetEffectsMute(true);
  auto ad = Loaded(AdFormat::Rewarded);
  ads().ShowRewardAd([] {});
  ad->Open();
  Frame();
  EXPECT_EQ(ads().adState, 1);
  EXPECT_TRUE(audio->ducked()) << "the music plays 12 dB lower under the ad";
  EXPECT_EQ(AudioListener::volume(), 1) << "rather than the whole game going silent";
  ad->Close();
  Frame();
  EXPECT_FALSE(audio->ducked());
  EXPECT_EQ(AudioListener::volume(), 1);
  EXPECT_TRUE(audio->effectsMute());
  EXPECT_EQ(h.prefs().GetInt(AudioManager::EFFECTS_MUTE_KEY, 0), 1) << "the stored flag too";
  EXPECT_FALSE(audio->musicMute());
}

TEST_F(AdsRules, MissingAdUnitIdLogsOnceAndLoadsNothingOfThatFormat) {
  StartAds();
  // Cleared after the start, so the load and the show each meet the empty id: two attempts, one
  // log line.
  ads().iadPlacementId.clear();
  ads().LoadIad();
  ads().ShowInterstitial(30);
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::Interstitial)], 0);
  int lines = 0;
  for (auto& l : Log::Lines()) lines += l.text.find("no interstitial ad unit id") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(AdsRules, EventsOfADestroyedAdNeverArrive) {
  StartAds();
  auto ad = Loaded(AdFormat::Rewarded);
  bool shown = false;
  ads().ShowRewardAd([] {}, [&] { shown = true; });
  ad->Open();
  AdsManager::Reset();  // a new run's manager replaces it before the event lands
  Frame();
  EXPECT_FALSE(shown);
  EXPECT_TRUE(ad->destroyed);
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

TEST_F(AdsRules, MissingApplicationIdMeansNoAdsAndOneLine) {
  ads().appId.clear();
  // Both ways to start the ads are tried, the permission from an earlier run and the finished
  // update; without an application id neither may.
  s.consent->canRequest = true;
  Frame();
  s.consent->CompleteUpdate();
  Frame();
  EXPECT_EQ(s.ads->initializeCalls, 0);
  int lines = 0;
  for (auto& l : Log::Lines()) lines += l.text.find("no adsApplicationId") != std::string::npos;
  EXPECT_EQ(lines, 1);
  ads().ShowRewardAd([] {});
  ads().ShowInterstitial(30);
  EXPECT_EQ(s.ads->loadCalls[int(AdFormat::Rewarded)] + s.ads->loadCalls[int(AdFormat::Interstitial)], 0);
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

using AdsRules = ServicesFixture;

// ---- the player's answer reaches the networks, the SDK and analytics ------------------------

std::vector<MediationConsentSetting> MediationFor(bool yes) {
  // Eight of the twelve entries follow the answer: seven carry c and one switches between
  // OptInSale and OptOutSale. The other four are the same for yes and no.
  const std::string c = yes ? "true" : "false";
  return {{"AppLovin", "HasUserConsent", c},          {"AppLovin", "DoNotSell", "true"},
          {"ironSource", "Consent", c},               {"ironSource", "MetaData do_not_sell", "true"},
          {"EngineAds", "gdpr.consent", c},           {"EngineAds", "privacy.consent", c},
          {"Chartboost", "GDPR", "NonBehavioral"},    {"Chartboost", "CCPA", yes ? "OptInSale" : "OptOutSale"},
          {"LiftoffMonetize", "GDPRStatus v1.0.0", c}, {"LiftoffMonetize", "CCPAStatus", c},
          {"InMobi", "gdpr_consent_available", c},    {"InMobi", "gdpr", "1"}};
}

// A stored consent answer in its two independent parts, and the log line that sums it up.
struct AnswerCase {
  const char* name;
  bool personalised;
  bool measurement;
  const char* line;
};

class StoredAnswer : public AdsRules, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(StoredAnswer, DrivesTheNetworksTheSdkAndAnalyticsAtStart) {
  const AnswerCase& c = GetParam();
  s.consent->personalised = c.personalised;
  s.consent->measurement = c.measurement;
  StartAds();
  EXPECT_EQ(s.mediation->settings, MediationFor(c.personalised));
  EXPECT_EQ(s.ads->personalisedAds, std::vector<bool>{c.personalised}) << "told before the SDK starts";
  EXPECT_TRUE(h.Logged(c.line)) << c.line;
  game().CreateLevel(false);
  EXPECT_EQ(s.analytics->events.size(), c.measurement ? 1u : 0u);
}

// The last two cases give one permission without the other, so a manager that mixed them up would
// fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredAnswer,
    ::testing::Values(AnswerCase{"all", true, true, "Ads consent: personalised yes, measurement yes"},
                      AnswerCase{"refused", false, false, "Ads consent: personalised no, measurement no"},
                      AnswerCase{"ads_only", true, false, "Ads consent: personalised yes, measurement no"},
                      AnswerCase{"measurement_only", false, true, "Ads consent: personalised no, measurement yes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsRules, ASavedChangeInSettingsAppliesAtOnce) {
  StartAds();
  // Drops the entries from the start, so that the list holds only what the change sent.
  // personalisedAds is not cleared and therefore reads true, then false.
  s.mediation->settings.clear();
  ads().ShowPrivacyOptionsForm();
  s.consent->personalised = s.consent->measurement = false;
  s.consent->CompletePrivacyForm();
  Frame();
  EXPECT_EQ(s.mediation->settings, MediationFor(false));
  EXPECT_EQ(s.ads->personalisedAds, (std::vector<bool>{true, false}));
  EXPECT_TRUE(h.Logged("Ads consent changed: personalised no, measurement no"));
  game().CreateLevel(false);
  EXPECT_TRUE(s.analytics->events.empty());

  ads().ShowPrivacyOptionsForm();
  s.consent->personalised = true;
  s.consent->CompletePrivacyForm();
  Frame();
  EXPECT_EQ(s.ads->personalisedAds.back(), true) << "and back again";
}

TEST_F(AdsRules, NoTrackingPermissionMeansNoPersonalisationWhateverTheConsent) {
  s.consent->canRequest = true;
  // The false argument withholds personalisation although the consent service allows it. No Frame
  // follows, so the networks and the SDK must be told within Init itself.
  ads().Init(false);
  EXPECT_EQ(s.mediation->settings, MediationFor(false));
  EXPECT_EQ(s.ads->personalisedAds, std::vector<bool>{false});
}

// ---- pacing: every full-screen ad restarts the interstitial gap ------------------------------

class GapAfter : public AdsRules, public ::testing::WithParamInterface<AdFormat> {};

// The switch gets an ad of the given format on screen as first. Once it has closed, iad must be a
// loaded interstitial not yet shown, which is refused 29 s after the close and accepted after 30
// s.
TEST_P(GapAfter, TheNextInterstitialWaitsThirtySecondsFromItsClose) {
  StartAds();
  game().CreateLevel(false);
  auto iad = Loaded(AdFormat::Interstitial);
  SetNowUtcSecondsForTests(kT0 + 100);
  std::shared_ptr<ScriptedAd> first;
  switch (GetParam()) {
    case AdFormat::AppOpen:
      ads().ShowInterstitial(30);  // shows the loaded one: a later interstitial is needed below
      iad->Open(), iad->Close();
      Frame(60);
      game().CreateLevel(false);
      iad = Loaded(AdFormat::Interstitial);
      first = Loaded(AdFormat::AppOpen);
      SetNowUtcSecondsForTests(NowUtcSeconds() + 100);
      Resume();
      break;
    case AdFormat::Rewarded:
      first = Loaded(AdFormat::Rewarded);
      ads().ShowRewardAd([] {});
      break;
    default:
      first = iad;
      ads().ShowInterstitial(30);
      break;
  }
  ASSERT_TRUE(first);
  ASSERT_EQ(first->shows, 1);
  first->Open(), first->Close();
  Frame();
  const double closed = NowUtcSeconds();  // engine time moves on with each frame from here
  if (GetParam() == AdFormat::Interstitial) {
    game().CreateLevel(false);
    iad = Loaded(AdFormat::Interstitial);
  }
  SetNowUtcSecondsForTests(closed + 29);
  ads().ShowInterstitial(AdsManager::InterstitialGap());
  EXPECT_EQ(iad->shows, 0);
  SetNowUtcSecondsForTests(closed + 30);
  ads().ShowInterstitial(AdsManager::InterstitialGap());
  EXPECT_EQ(iad->shows, 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, GapAfter, ::testing::Values(AdFormat::AppOpen, AdFormat::Rewarded, AdFormat::Interstitial),
                         [](const auto& info) {
                           return std::string(info.param == AdFormat::AppOpen ? "app_open" : info.param == AdFormat::Rewarded ? "rewarded" : "interstitial");
                         });

class BackgroundLength : public AdsRules, public ::testing::WithParamInterface<std::pair<double, int>> {};

TEST_P(BackgroundLength, OnlyALongTripAwayBringsAnAppOpenAd) {
  StartAds();
  ads().ShowInterstitial(30);
  auto sad = Loaded(AdFormat::AppOpen);
  Resume(GetParam().first);
  EXPECT_EQ(sad->shows, GetParam().second);
}

// A trip of 29.9 s brings no ad and one of 30 s does, so the limit itself counts as long.
INSTANTIATE_TEST_SUITE_P(Seconds, BackgroundLength,
                         ::testing::Values(std::pair{0.0, 0}, std::pair{0.05, 0}, std::pair{29.9, 0}, std::pair{30.0, 1}, std::pair{600.0, 1}));

// The three dialogs that can cover the game; each must keep the resume after it from bringing an
// app-open ad.
enum class Form { Consent, Privacy, Update };
class FormClosing : public AdsRules, public ::testing::WithParamInterface<Form> {};

// The form covers the game (the desktop pauses it), the answer comes, then the game resumes.
TEST_P(FormClosing, TheResumeItCausesShowsNoAppOpen) {
  const Form form = GetParam();
  // Keeps the started update pending until CompleteStart, so that it can end while the game is
  // paused.
  s.update->holdStarts = true;
  s.consent->canRequest = true;  // an earlier run's consent: the SDK starts before the update answers
  Frame();
  s.ads->CompleteInitialize(InitializationStatus{{"HouseAds", AdapterState::Ready}});
  Frame();
  ads().ShowInterstitial(30);
  auto sad = Loaded(AdFormat::AppOpen);
  ASSERT_TRUE(sad);
  switch (form) {
    case Form::Consent:
      // With permission withdrawn, the finished update has to ask for a form, as ads may not be
      // requested yet.
      s.consent->canRequest = false;  // asked again this run
      s.consent->CompleteUpdate();
      Frame();
      ASSERT_EQ(s.consent->pendingForms.size(), 1u);
      break;
    case Form::Privacy:
      ads().ShowPrivacyOptionsForm();
      break;
    case Form::Update:
      ASSERT_EQ(s.update->pendingInfo.size(), 1u);
      s.update->CompleteInfo(true, UpdateAvailability::UpdateAvailable);
      Frame(2);
      ASSERT_EQ(s.update->pendingStarts.size(), 1u);
      break;
  }
  h.runtime().engine().SetAppPaused(true);
  // Two minutes away is well over the 30 s that normally bring an app-open ad, so only the form
  // can explain that none shows.
  SetNowUtcSecondsForTests(NowUtcSeconds() + 120);
  if (form == Form::Consent) s.consent->CompleteForm();
  if (form == Form::Privacy) s.consent->CompletePrivacyForm();
  if (form == Form::Update) s.update->CompleteStart();
  // The answer is delivered while the game is still paused. The resume comes after it, so the
  // manager must remember that a form was the cause even though the form has already closed.
  Frame();
  h.runtime().engine().SetAppPaused(false);
  EXPECT_EQ(sad->shows, 0);
  Resume();
  EXPECT_EQ(sad->shows, 1) << "the next long trip away is an ordinary one";
}

INSTANTIATE_TEST_SUITE_P(Forms, FormClosing, ::testing::Values(Form::Consent, Form::Privacy, Form::Update), [](const auto& info) {
  return std::string(info.param == Form::Consent ? "consent" : info.param == Form::Privacy ? "privacy" : "update");
});

}  // namespace
}  // namespace sp
