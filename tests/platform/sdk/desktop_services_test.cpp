/*
 * Drives the game's desktop consent, ads, analytics, update and review features through their
 * dialogs and checks what comes out. A typical test builds options with Desktop(), starts a
 * Harness, waits until the overlay's root has the expected name, taps elements by name, and runs a
 * few frames before it looks at the result. Results are read from the overlay's texts, the log,
 * consent.json and analytics.jsonl. A second Harness on the same data directory plays the next
 * start of the game. The overlay, the ads manager, the log and the clock override are shared by
 * the whole process, so state from an earlier step can reach a later one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "common/harness.h"
#include "common/temp_dir.h"
#include "core/app.h"
#include "core/game.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/sdk/platform_services.h"
#include "platform/sdk/service_clock.h"
#include "platform/storage/files.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_map.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"

namespace sp {
namespace {

DesktopOverlay& Overlay() { return DesktopOverlay::instance(); }

// Gives an empty string while no overlay has a root, so waits can poll it before the dialog
// exists.
std::string OverlayName() { return Overlay().root() ? Overlay().root()->name() : ""; }

// Walks the overlay's tree from the root with an explicit stack and joins the texts it meets.
// Children come off the stack last first, so callers search for a piece of text and do not rely on
// the order.
std::string Texts() {
  std::string all;
  std::vector<SceneObject*> stack{Overlay().root()};
  // With no overlay the stack starts with a null root; the second condition ends the walk there
  // and the result is empty.
  while (!stack.empty() && stack.back()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // The bar marks where a text ends. A search for "Ad|" finds the plain mark but not "Ad ·
    // non-personalised|".
    if (auto* t = o->GetComponent<Text>()) all += t->text() + "|";
    for (auto& c : o->children()) stack.push_back(c.get());
  }
  return all;
}

// Screenshots for a person to look at, when SPRAYSHOP_SHOTS names a folder.
void Shot(Harness& h, const std::string& name) {
  if (const char* dir = std::getenv("SPRAYSHOP_SHOTS")) h.Screenshot(std::string(dir) + "/" + name + ".png");
}

// The default region is one where no consent dialog opens, so tests of other features start with
// nothing in the way. Tests that start the game twice or prepare files beforehand pass their own
// data directory.
HarnessOptions Desktop(std::string region = "other", std::string dataDir = "", std::string lang = "en") {
  HarnessOptions o;
  o.desktopServices = true;
  o.consentRegion = std::move(region);
  o.dataDir = std::move(dataDir);
  o.lang = std::move(lang);
  return o;
}

// What the UI map says of the overlay's elements: the dialogs are built in code, so nothing but
// their code gives an icon or a switch a name.
std::optional<UiMapEntry> Entry(Harness& h, const std::string& name, bool text = false) {
  // The slash makes the whole last part of the path match, so "PersonalisedAds" does not pick up
  // "PersonalisedAdsState". The text flag chooses between text entries and all other kinds, and
  // the first match wins.
  for (const UiMapEntry& e : h.UiElements())
    if ((e.kind == "text") == text && e.path.ends_with("/" + name)) return e;
  return std::nullopt;
}

TEST(DesktopConsent, AskedOnTheFirstRunInTheEeaAndRememberedAfter) {
  test::TempDir dir;
  {
    // The inner scope ends the first run before the second harness starts on the same directory,
    // so what the second one knows comes from disk.
    Harness h(Desktop("eea", dir.path()));
    ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "ConsentDialog"; }));
    h.RunFrames(2);
    Shot(h, "consent_en");
    EXPECT_NE(Texts().find("Manage options"), std::string::npos);
    EXPECT_EQ(AdsManager::instance()._isInitialized, std::nullopt) << "ads wait for the answer";
    ASSERT_TRUE(h.Tap("Consent"));
    h.RunFrames(3);
    EXPECT_FALSE(Overlay().showing());
    EXPECT_TRUE(h.Logged("================UMP.Update.showSuccess"));
    EXPECT_TRUE(AdsManager::instance()._isInitialized.has_value());
  }
  Harness again(Desktop("eea", dir.path()));
  // Sixty frames give a dialog the chance to appear, so that its absence means something.
  again.RunFrames(60);
  EXPECT_FALSE(Overlay().showing());
  EXPECT_TRUE(again.Logged("===============UMP.Update.CanRequestAds:true"));
}

// ---- what the player chose is what is stored, told to the ads and obeyed by analytics --------

std::vector<std::string> AnalyticsNames(const std::string& dataDir) {
  // A missing file yields an empty list just as an empty file does, which the tests of refused
  // measurement count on. A line that is not JSON throws and fails the test.
  std::vector<std::string> names;
  std::ifstream in(dataDir + "/analytics.jsonl");
  for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
  return names;
}

// The mark a house ad shown now wears: it follows what the game told the ads SDK.
std::string HouseAdMark(Harness& h) {
  // The holder is shared with the callback because the wait below can give up first; a load that
  // finishes later then still writes to live memory. A failed load leaves it null and ends as "no
  // ad".
  auto ad = std::make_shared<std::unique_ptr<FullScreenAd>>();
  PlatformServices::ads().Load(AdFormat::Interstitial, "probe", [ad](std::unique_ptr<FullScreenAd> loaded, std::optional<AdError>) { *ad = std::move(loaded); });
  if (!h.RunUntil([ad] { return *ad != nullptr; })) return "no ad";
  (*ad)->Show();
  h.RunFrames(2);
  SceneObject* mark = Overlay().Find("AdMark");
  // The words sit on the mark's first child, not on the mark itself. Each step is checked for
  // null, so a missing mark shows up in the caller's comparison as "no mark".
  Text* text = mark && !mark->children().empty() ? mark->children().front()->GetComponent<Text>() : nullptr;
  const std::string said = text ? text->text() : "no mark";
  (*ad)->Destroy();
  h.RunFrames(2);
  return said;
}

std::string YesNo(bool b) { return b ? "yes" : "no"; }

// One path through the first run's dialogs and the two choices it must end in. The name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct ConsentAnswer {
  const char* name;
  std::vector<std::string> taps;  // on the first run's dialogs
  bool personalised;
  bool measurement;
};

class DesktopConsentAnswers : public ::testing::TestWithParam<ConsentAnswer> {};

// Follows one answer through the stored file, the log, the mark on an ad and the analytics file,
// then starts again on the same directory to see that the stored answer alone gives the same log
// line and mark.
TEST_P(DesktopConsentAnswers, AreStoredToldToTheAdsAndObeyedByAnalyticsThisRunAndNext) {
  const ConsentAnswer& c = GetParam();
  // For personalised true and measurement false this expects "Ads consent: personalised yes,
  // measurement no". The ad's mark depends on the first choice alone, so it is "Ad" in that case.
  const std::string line = "Ads consent: personalised " + YesNo(c.personalised) + ", measurement " + YesNo(c.measurement);
  const std::string mark = c.personalised ? "Ad" : "Ad · non-personalised";
  test::TempDir dir;
  {
    Harness h(Desktop("eea", dir.path()));
    ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "ConsentDialog"; }));
    h.RunFrames(2);
    // Logged while the question is still open. It must not turn up in the file later, even when
    // the player then allows measurement.
    AnalyticsManager::LogEvent("BeforeAnswer");
    for (const std::string& tap : c.taps) {
      ASSERT_TRUE(h.Tap(tap)) << tap;
      h.RunFrames(2);
    }
    h.RunFrames(3);
    EXPECT_FALSE(Overlay().showing());
    auto saved = nlohmann::json::parse(*Files::ReadText(dir.path() + "/consent.json"));
    EXPECT_EQ(saved["status"], "obtained");
    EXPECT_EQ(saved["personalisedAds"], c.personalised);
    EXPECT_EQ(saved["measurement"], c.measurement);
    EXPECT_TRUE(h.Logged(line)) << line;
    AnalyticsManager::LogEvent("AfterAnswer");
    EXPECT_EQ(HouseAdMark(h), mark);
  }
  EXPECT_EQ(AnalyticsNames(dir.path()), c.measurement ? std::vector<std::string>{"AfterAnswer"} : std::vector<std::string>{})
      << "nothing before the answer, nothing after a refusal";
  // The log outlives the harness. Without this, the first run's lines would satisfy the wait and
  // the check below, and the second run would prove nothing.
  Log::ClearLines();
  Harness again(Desktop("eea", dir.path()));
  // Waits for the start of the line only, so a wrong stored answer fails at the exact comparison
  // below and not as a wait that ran out.
  ASSERT_TRUE(again.WaitForLog("Ads consent:"));
  EXPECT_FALSE(Overlay().showing()) << "answered: not asked again";
  EXPECT_TRUE(again.Logged(line)) << "the stored answer drives the next start";
  EXPECT_EQ(HouseAdMark(again), mark);
}

// Both switches are off when the form opens, so one tap turns a switch on, and "Close" on the form
// saves what it shows. In the last case the switch is turned on but "Back" drops that choice, and
// the refusal decides: false, false.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopConsentAnswers,
    ::testing::Values(ConsentAnswer{"consent", {"Consent"}, true, true},
                      ConsentAnswer{"do_not_consent", {"DoNotConsent"}, false, false},
                      ConsentAnswer{"form_saved_as_it_opens", {"ManageOptions", "Close"}, false, false},
                      ConsentAnswer{"form_ads_only", {"ManageOptions", "PersonalisedAds", "Close"}, true, false},
                      ConsentAnswer{"form_measurement_only", {"ManageOptions", "Measurement", "Close"}, false, true},
                      ConsentAnswer{"form_both_on", {"ManageOptions", "PersonalisedAds", "Measurement", "Close"}, true, true},
                      ConsentAnswer{"form_back_button_then_refuse", {"ManageOptions", "PersonalisedAds", "Back", "DoNotConsent"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopConsent, TheBackKeyOnTheFormReturnsToTheFirstQuestionAndStoresNothing) {
  test::TempDir dir;
  Harness h(Desktop("eea", dir.path()));
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "ConsentDialog"; }));
  ASSERT_TRUE(h.Tap("ManageOptions"));
  h.RunFrames(2);
  ASSERT_TRUE(h.Tap("PersonalisedAds"));
  h.RunFrames(2);
  // During the first question, back leads from the form to the consent dialog. When the form was
  // opened from Settings, the same key closes the overlay.
  ASSERT_TRUE(h.Play("1 key back\n"));
  h.RunFrames(4);
  EXPECT_EQ(OverlayName(), "ConsentDialog");
  // The file is expected to be there before any answer, so the check is on its status and not on
  // whether it exists.
  EXPECT_NE(nlohmann::json::parse(*Files::ReadText(dir.path() + "/consent.json"))["status"], "obtained");
  EXPECT_FALSE(AdsManager::instance()._isInitialized.has_value()) << "still waiting for the answer";
  ASSERT_TRUE(h.Tap("ManageOptions"));
  h.RunFrames(2);
  // The switch was turned on before the back key, so "off" here shows that the abandoned choice
  // was not kept in memory either.
  EXPECT_EQ(Entry(h, "PersonalisedAds")->text, "Personalised ads: off") << "a fresh choice again";
  ASSERT_TRUE(h.Tap("Close"));
  ASSERT_TRUE(h.WaitForLog("Ads consent: personalised no, measurement no"));
  EXPECT_TRUE(h.Logged("================UMP.Update.showSuccess"));
}

// Opens the form twice after a full consent. The first visit turns a switch off and leaves by the
// back key, which must change nothing; the second turns both off and saves, which must reach the
// ads and analytics without a restart.
TEST(DesktopConsent, AChangeInSettingsAppliesAtOnceAndBackKeepsTheAnswer) {
  test::TempDir dir;
  Harness h(Desktop("eea", dir.path()));
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "ConsentDialog"; }));
  ASSERT_TRUE(h.Tap("Consent"));
  ASSERT_TRUE(h.WaitForLog("Ads consent: personalised yes, measurement yes"));

  AdsManager::instance().ShowPrivacyOptionsForm();
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "PrivacyOptions"; }));
  h.RunFrames(2);
  EXPECT_EQ(Entry(h, "PersonalisedAds")->text, "Personalised ads: on") << "from Settings the form shows the stored answer";
  ASSERT_TRUE(h.Tap("PersonalisedAds"));
  h.RunFrames(2);
  ASSERT_TRUE(h.Play("1 key back\n"));
  h.RunFrames(4);
  EXPECT_FALSE(Overlay().showing());
  EXPECT_EQ(nlohmann::json::parse(*Files::ReadText(dir.path() + "/consent.json"))["personalisedAds"], true) << "back stores nothing";
  // Leaving by the back key still counts as a form shown successfully, so the game hears success
  // and not an error.
  EXPECT_TRUE(h.Logged("================UMP.ShowPrivacy.success"));
  EXPECT_EQ(HouseAdMark(h), "Ad");

  AdsManager::instance().ShowPrivacyOptionsForm();
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "PrivacyOptions"; }));
  h.RunFrames(2);
  // The form starts from the stored answer, both on, so one tap on each switch turns it off. This
  // only holds because the earlier visit stored nothing.
  ASSERT_TRUE(h.Tap("PersonalisedAds"));
  h.RunFrames(2);
  ASSERT_TRUE(h.Tap("Measurement"));
  h.RunFrames(2);
  ASSERT_TRUE(h.Tap("Close"));
  // A later change is logged as "Ads consent changed:", unlike the first answer's "Ads consent:",
  // so this wait cannot be met by the line from the first dialog.
  ASSERT_TRUE(h.WaitForLog("Ads consent changed: personalised no, measurement no"));
  AnalyticsManager::LogEvent("AfterChange");
  EXPECT_EQ(HouseAdMark(h), "Ad · non-personalised");
  EXPECT_TRUE(AnalyticsNames(dir.path()).empty());
}

class UnreadableConsent : public ::testing::TestWithParam<const char*> {};

// The unreadable text must end up in consent.json.bad unaltered, and the game must then behave as
// on a first run, up to storing a new answer.
TEST_P(UnreadableConsent, IsMovedAsideAndConsentIsAskedAgain) {
  test::TempDir dir;
  // An older copy already holds the name, so the move has to replace it; the comparison below
  // fails if the old text stays.
  ASSERT_TRUE(Files::WriteText(dir.path() + "/consent.json.bad", "an older bad copy"));
  ASSERT_TRUE(Files::WriteText(dir.path() + "/consent.json", GetParam()));
  Harness h(Desktop("eea", dir.path()));
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "ConsentDialog"; }));
  EXPECT_TRUE(h.Logged("is not a consent answer; it was moved to"));
  EXPECT_EQ(*Files::ReadText(dir.path() + "/consent.json.bad"), GetParam());
  ASSERT_TRUE(h.Tap("DoNotConsent"));
  ASSERT_TRUE(h.WaitForLog("Ads consent: personalised no, measurement no"));
}

// In order: text that is not JSON, JSON that is not an object, a status of the wrong type, a
// string where a boolean belongs, and an unknown status word. The last two look nearly right, so
// parsing alone is not enough to accept a file.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableConsent,
                         ::testing::Values("{not json", "[]", R"({"status": 3})",
                                           R"({"region": "eea", "status": "obtained", "personalisedAds": "yes", "measurement": true})",
                                           R"({"region": "eea", "status": "granted", "personalisedAds": true, "measurement": true})"));

TEST(DesktopConsent, NoDialogOutsideTheEeaAndThePrivacyFormIsEnglishThere) {
  Harness h(Desktop("other"));
  h.RunFrames(60);
  EXPECT_FALSE(Overlay().showing());
  AdsManager::instance().ShowPrivacyOptionsForm();
  h.RunFrames(2);
  // Asking for the form in this region ends in the game's error path, with the reason in the log.
  EXPECT_TRUE(h.Logged("================UMP.ShowPrivacy.error:Privacy options are not required in this region."));
}

// The words the form must show in one language. The lang field also sets the run's language and
// names the test case and its screenshot.
struct FormWords {
  const char* lang;
  const char* personalised;
  const char* off;
  const char* save;
};

class PrivacyForm : public ::testing::TestWithParam<FormWords> {};

TEST_P(PrivacyForm, OpensFromTheConsentDialogWithEverySwitchOff) {
  const FormWords& w = GetParam();
  test::TempDir dir;
  Harness h(Desktop("eea", dir.path(), w.lang));
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "ConsentDialog"; }));
  ASSERT_TRUE(h.Tap("ManageOptions"));
  h.RunFrames(2);
  Shot(h, std::string("privacy_") + w.lang);
  EXPECT_NE(Texts().find(w.personalised), std::string::npos);
  // The state words are looked up by element name because a search through all texts could not
  // tell which switch a word belongs to.
  for (const char* state : {"PersonalisedAdsState", "MeasurementState"}) {
    Text* word = Overlay().Find(state) ? Overlay().Find(state)->GetComponent<Text>() : nullptr;
    ASSERT_TRUE(word) << state;
    EXPECT_EQ(word->text(), w.off) << state;
  }
  EXPECT_NE(Texts().find(w.save), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, PrivacyForm,
                         ::testing::Values(FormWords{"en", "Personalised ads", "Off", "Save choices"}, FormWords{"zh", "个性化广告", "关", "保存选择"}),
                         [](const auto& info) { return std::string(info.param.lang); });

// At 0.05 seconds a step, one second of game time is 20 frames and a 15 second ad is 300.
HarnessOptions Coarse() {
  HarnessOptions o = Desktop();
  o.fixedStep = 0.05;  // long countdowns, fewer frames
  return o;
}

// Gives each ad test a started game and a wall clock that stands still until the test moves it.
// The harness is a member, so it is built before SetUp and is still alive in TearDown.
struct HouseAds : ::testing::Test {
  Harness h{Coarse()};
  void SetUp() override {
    ASSERT_TRUE(h.started()) << h.error();
    SetNowUtcSecondsForTests(1'750'000'000);
    h.RunFrames(30);  // consent, the SDK's start and the first rewarded load under way
  }
  // The override belongs to the process, not to the harness, so leaving it set would freeze the
  // time for the tests that follow.
  void TearDown() override { ClearNowUtcOverride(); }
};

TEST_F(HouseAds, InterstitialCountsDownThenOffersClose) {
  AdsManager& ads = AdsManager::instance();
  ads.LoadIad();
  EXPECT_TRUE(ads.isIadLoading);
  // The two waits sit on either side of the one second load: nothing at 0.9 seconds, an ad at 1.1.
  h.RunSeconds(0.9);
  EXPECT_FALSE(ads.iad) << "a desktop load takes a second";
  h.RunSeconds(0.2);
  ASSERT_TRUE(ads.iad);
  // Running frames does not move the fixed clock, so the 30 seconds that ShowInterstitial is given
  // are added by hand, counted from iadTime.
  SetNowUtcSecondsForTests(ads.iadTime + 30);
  ads.ShowInterstitial(30);
  h.RunFrames(2);
  ASSERT_EQ(OverlayName(), "InterstitialAd");
  EXPECT_EQ(ads.adState, 1);
  h.RunSeconds(2);
  Shot(h, "interstitial_countdown");
  // The ad has been up for about 2.1 seconds and reads "3 s", with no way to close it yet. Another
  // 3.1 seconds bring it to about 5.2, past the end of the countdown, and Close must be there.
  EXPECT_NE(Texts().find("3 s"), std::string::npos) << Texts();
  EXPECT_NE(Texts().find("Ad|"), std::string::npos);
  EXPECT_FALSE(Overlay().Find("Close"));
  h.RunSeconds(3.1);
  ASSERT_TRUE(Overlay().Find("Close"));
  ASSERT_TRUE(h.Tap("Close"));
  h.RunFrames(2);
  EXPECT_FALSE(Overlay().showing());
  EXPECT_FALSE(ads.iad);
  EXPECT_GE(ads.adState, 2);
}

// Checks both sides of the 15 second mark: no Close at 14.5 seconds, Close at 15.1. The reward
// callback must run once, after the ad is closed, although the ad already says that the reward is
// earned.
TEST_F(HouseAds, RewardedPaysOnlyWhenWatchedToTheEnd) {
  AdsManager& ads = AdsManager::instance();
  ASSERT_TRUE(h.RunUntil([&] { return ads.IsRewardAdReady(); }));
  int paid = 0;
  ads.ShowRewardAd([&] { ++paid; });
  h.RunSeconds(14.5);
  EXPECT_FALSE(Overlay().Find("Close"));
  h.RunSeconds(0.6);
  ASSERT_TRUE(Overlay().Find("Close"));
  h.RunFrames(2);
  Shot(h, "rewarded_end");
  EXPECT_NE(Texts().find("Reward earned"), std::string::npos);
  EXPECT_EQ(paid, 0) << "pays after the close";
  ASSERT_TRUE(h.Tap("Close"));
  h.RunFrames(2);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(ads.isRadLoading) << "the next one loads at once";
}

TEST_F(HouseAds, TappingTheCreativeOpensItsStorePage) {
  AdsManager& ads = AdsManager::instance();
  ASSERT_TRUE(h.RunUntil([&] { return ads.IsRewardAdReady(); }));
  ads.ShowRewardAd([] {});
  h.RunFrames(2);
  ASSERT_TRUE(h.Tap("Creative"));
  // The text stops after the dot, so any package under that prefix matches; the next check rules
  // out the one that is this game.
  EXPECT_TRUE(h.Logged("Opening https://play.google.com/store/apps/details?id=com.sprayshop."));
  EXPECT_FALSE(h.Logged("details?id=com.sprayshop.game")) << "never this game itself";
}

TEST(DesktopAnalytics, EventsAreJsonLinesInTheDataDirectory) {
  Harness h(Desktop());
  h.RunFrames(2);
  AnalyticsManager::LogEvent("Level1");
  AnalyticsManager::LogEvent("ad_puzzle.png");
  // The file is read while the game still runs and with no frame in between, so an event has to be
  // on disk by the time LogEvent returns.
  std::ifstream in(h.dataDir() + "/analytics.jsonl");
  std::string line;
  std::vector<std::string> names;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line);
    EXPECT_TRUE(j["t"].is_number());
    EXPECT_TRUE(j["params"].is_object());
    names.push_back(j["name"]);
  }
  // A dot in an event name is stored as an underscore: "ad_puzzle.png" becomes "ad_puzzle_png".
  // The exact list also requires that the game wrote no other events this early.
  EXPECT_EQ(names, (std::vector<std::string>{"Level1", "ad_puzzle_png"}));
}

TEST(DesktopAnalytics, AnUnwritableFileLogsOneErrorAndTheGameGoesOn) {
  test::TempDir dir;
  Files::CreateDirectory(dir.path() + "/analytics.jsonl");  // a directory where the file should be
  Harness h(Desktop("other", dir.path()));
  h.RunFrames(2);
  AnalyticsManager::LogEvent("Level0");
  AnalyticsManager::LogEvent("Level1");
  int errors = 0;
  // Each matching line adds one. Two events are logged, so a total of one shows that the second
  // failure stays quiet.
  for (auto& l : Log::Lines()) errors += l.text.find("Analytics events cannot be written") != std::string::npos;
  EXPECT_EQ(errors, 1);
  h.RunFrames(2);
}

TEST(DesktopDialogs, ReviewAndUpdateDialogs) {
  HarnessOptions o = Desktop();
  o.updateAvailable = true;
  Harness h(o);
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "UpdateDialog"; }));
  h.RunFrames(2);
  Shot(h, "update_en");
  // The update dialog has to go first, because overlays show one at a time and the review would
  // wait behind it.
  ASSERT_TRUE(h.Tap("Later"));
  h.RunFrames(2);
  EXPECT_FALSE(Overlay().showing());

  Game* game = App::instance()->game();
  game->ShowReview();
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "ReviewDialog"; }));
  EXPECT_TRUE(game->isShowNativeView);
  ASSERT_TRUE(h.Tap("Star4"));
  h.RunFrames(2);
  Shot(h, "review_en");
  ASSERT_TRUE(h.Tap("Close"));
  h.RunFrames(2);
  EXPECT_FALSE(Overlay().showing());
  EXPECT_TRUE(h.Logged("Review dialog closed with 4 stars"));
  EXPECT_FALSE(game->isShowNativeView) << "the dialog's resume cleared it";
}


// Checks the interactive elements below the given root for a text. They are counted because a
// dialog that is not showing, or a misspelt root, would otherwise pass with nothing checked.
void ExpectEveryControlNamed(Harness& h, const std::string& root) {
  int controls = 0;
  for (const UiMapEntry& e : h.UiElements()) {
    if (e.path.find("/" + root + "/") == std::string::npos || !e.interactable) continue;
    ++controls;
    EXPECT_FALSE(e.text.empty()) << e.path << " says nothing to a screen reader";
  }
  EXPECT_GT(controls, 0) << root << " is not showing";
}

// The exact labels expected in one language. Both states of the ads switch are listed because the
// test flips it, while the measurement switch stays off throughout.
struct DialogWords {
  const char* lang;
  const char* oneStar;
  const char* fiveStars;
  const char* personalisedOn;
  const char* personalisedOff;
  const char* onWord;
  const char* measurementOff;
  const char* creative;
};

class DesktopLabels : public ::testing::TestWithParam<DialogWords> {};

// Goes through the consent, privacy, review and rewarded ad overlays in a single run. Each is
// closed before the next is asked for, since a waiting overlay has no elements to check.
TEST_P(DesktopLabels, EveryControlOfTheDialogsSaysWhatItIsInTheRunsLanguage) {
  const DialogWords& w = GetParam();
  test::TempDir dir;
  Harness h(Desktop("eea", dir.path(), w.lang));
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "ConsentDialog"; }));
  h.RunFrames(2);
  ExpectEveryControlNamed(h, "ConsentDialog");

  ASSERT_TRUE(h.Tap("ManageOptions"));
  h.RunFrames(2);
  ExpectEveryControlNamed(h, "PrivacyOptions");
  // Entry returns an empty optional for a missing element, so both are asserted before their texts
  // are read.
  ASSERT_TRUE(Entry(h, "PersonalisedAds") && Entry(h, "Measurement"));
  EXPECT_EQ(Entry(h, "PersonalisedAds")->text, w.personalisedOff);
  EXPECT_EQ(Entry(h, "Measurement")->text, w.measurementOff);
  ASSERT_TRUE(h.Tap("PersonalisedAds"));
  h.RunFrames(2);
  EXPECT_EQ(Entry(h, "PersonalisedAds")->text, w.personalisedOn) << "the label follows the switch";
  // The switch and its state word are separate elements: the first carries the full label, the
  // second, found as a text entry, the short word on screen. Both must change with the tap, and
  // the word must not be covered.
  ASSERT_TRUE(Entry(h, "PersonalisedAdsState", true));
  EXPECT_EQ(Entry(h, "PersonalisedAdsState", true)->text, w.onWord) << "and so does the word a person reads";
  EXPECT_FALSE(Entry(h, "PersonalisedAdsState", true)->covered);
  ASSERT_TRUE(h.Tap("Close"));
  h.RunFrames(3);

  App::instance()->game()->ShowReview();
  ASSERT_TRUE(h.RunUntil([] { return OverlayName() == "ReviewDialog"; }));
  h.RunFrames(2);
  ExpectEveryControlNamed(h, "ReviewDialog");
  ASSERT_TRUE(Entry(h, "Star1") && Entry(h, "Star5"));
  EXPECT_EQ(Entry(h, "Star1")->text, w.oneStar);
  EXPECT_EQ(Entry(h, "Star5")->text, w.fiveStars);
  ASSERT_TRUE(h.Tap("Close"));
  h.RunFrames(2);

  AdsManager::instance().ShowRewardAd([] {});  // starts a load when none is there
  ASSERT_TRUE(h.RunUntil([] { return AdsManager::instance().IsRewardAdReady(); }));
  AdsManager::instance().ShowRewardAd([] {});
  h.RunFrames(2);
  // Two frames in, the ad is far from its end and has no Close yet, so the creative itself must be
  // among the named controls.
  ExpectEveryControlNamed(h, "RewardedAd");
  ASSERT_TRUE(Entry(h, "Creative"));
  EXPECT_EQ(Entry(h, "Creative")->text, w.creative);
}

INSTANTIATE_TEST_SUITE_P(Languages, DesktopLabels,
                         ::testing::Values(DialogWords{"en", "1 star", "5 stars", "Personalised ads: on", "Personalised ads: off", "On",
                                                       "Measurement: off", "Open the ad"},
                                           DialogWords{"zh", "1 星", "5 星", "个性化广告：开", "个性化广告：关", "开", "效果衡量：关", "打开广告"}),
                         [](const auto& info) { return std::string(info.param.lang); });

}  // namespace
}  // namespace sp
