/*
 * Runs consent, the ads SDK's start and four ad formats through callbacks. Init asks for consent
 * and leads to InitAds, whose success loads the rewarded and app-open ads; interstitials and
 * banners load only when a caller asks. Full-screen ads share adState: 1 when one opens, 2 when it
 * closes, then Update counts it back to 0, which OnAppActive requires before showing an app-open
 * ad. Interstitial and rewarded shows share onAdShow and onAdClose, so a later show overwrites
 * them. Requests to the services carry a weak_ptr to m_life, so answers that arrive after Reset
 * are dropped.
 */
#include "services/ads_manager.h"

#include <fmt/format.h>

#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/run_reset.h"
#include "platform/device/deployment_settings.h"
#include "platform/sdk/platform_services.h"
#include "platform/sdk/service_clock.h"
#include "platform/ui/button.h"
#include "platform/core/screen.h"

namespace sp {

namespace {
// Only the initialiser's side effect matters: it registers Reset during static initialisation, so
// nothing reads the constant.
[[maybe_unused]] const bool kReset = RunReset::Add(&AdsManager::Reset);
constexpr double kSadLifetime = 4 * 3600;  // a loaded app-open ad is stale after 4 hours
constexpr int kCountdownEnd = 50;

// A function-local static is built on first use, so the slot is ready whatever order the program's
// static initialisers run in.
std::unique_ptr<AdsManager>& Slot() {
  static std::unique_ptr<AdsManager> slot;
  return slot;
}

const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::AppOpen: return "app-open";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "?";
}
}  // namespace

AdsManager& AdsManager::instance() {
  // The constructor is private, which rules out std::make_unique here.
  if (!Slot()) Slot().reset(new AdsManager());
  return *Slot();
}

// Deleting the old manager releases its m_life, which expires the weak_ptrs held by pending
// answers. References taken from instance() before this call no longer hold; fetch it again.
void AdsManager::Reset() { Slot().reset(new AdsManager()); }

// Ids are copied once, so changed settings reach them only through Reset. The pacing values are
// read from the settings at each use instead.
AdsManager::AdsManager() {
  const DeploymentSettings& s = DeploymentSettings::instance();
  TestDeviceIds = {"SIMULATOR"};
  if (!s.consentTestDeviceId.empty()) TestDeviceIds.push_back(s.consentTestDeviceId);
  appId = s.adsApplicationId;
  sadPlacementId = s.adUnitIds.sad;
  iadPlacementId = s.adUnitIds.iad;
  radPlacementId = s.adUnitIds.rad;
  badPlacementId = s.adUnitIds.bad;
}

int AdsManager::InterstitialGap() { return int(DeploymentSettings::instance().adPacing.interstitialGapSeconds); }

bool AdsManager::CanRequestAds() const { return PlatformServices::consent().canRequestAds(); }

// ---- consent ------------------------------------------------------------------------------

void AdsManager::Init(bool isAuthorized) {
  // Must be stored first, because PersonalisedAllowed reads it on the next line.
  m_trackingAuthorized = isAuthorized;
  _isAuthorizedConsent = PersonalisedAllowed();
  if (CanRequestAds()) InitAds();  // consent from an earlier run: no need to wait for the update
  InitConsent();
}

void AdsManager::InitConsent() {
  ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.debugGeography = DebugGeography::Disabled;
  request.testDeviceHashedIds = TestDeviceIds;
  std::weak_ptr<int> alive = m_life;
  // Each way out of this answer ends in InitAds: update failed, consent already sufficient, or
  // form finished. Init may have started the SDK by then, in which case InitAds returns at once.
  PlatformServices::consent().Update(request, [this, alive](std::optional<FormError> updateError) {
    if (alive.expired()) return;
    UpdatePrivacyButton();
    if (updateError) {
      Log::Info("===============UMP.Update.error:{}", updateError->message);
      InitAds();
      return;
    }
    if (CanRequestAds()) {
      Log::Info("===============UMP.Update.CanRequestAds:true");
      InitAds();
      return;
    }
    // Counted before the request, so IsShowingForm is already true while the form loads. A
    // counter, not a flag, because the privacy form raises it too and one closing must not hide
    // the other.
    ++m_formsOpen;
    PlatformServices::consent().LoadAndShowConsentFormIfRequired([this, alive](std::optional<FormError> showError) {
      if (alive.expired()) return;
      --m_formsOpen;
      UpdatePrivacyButton();
      // The value is also present while the start is still pending. InitAds would return early in
      // both cases, so the new answer has to be passed on here.
      if (_isInitialized.has_value()) PassConsent();  // the SDK already runs on an older answer
      InitAds();
      if (showError) Log::Info("==================UMP.Update.showError:{}", showError->message);
      else Log::Info("================UMP.Update.showSuccess");
    });
  });
}

Button* AdsManager::privacyButton() const { return _privacyButton.get(); }

void AdsManager::setPrivacyButton(Button* button) {
  _privacyButton = button;
  if (button) button->setInteractable(false);
  UpdatePrivacyButton();
}

void AdsManager::UpdatePrivacyButton() {
  // Any status other than Required leaves the button disabled. The status can change with each
  // consent answer, hence the call after each of them.
  if (Button* b = _privacyButton.get())
    b->setInteractable(PlatformServices::consent().privacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::Required);
}

void AdsManager::ShowPrivacyOptionsForm() {
  std::weak_ptr<int> alive = m_life;
  ++m_formsOpen;
  PlatformServices::consent().ShowPrivacyOptionsForm([this, alive](std::optional<FormError> showError) {
    if (alive.expired()) return;
    --m_formsOpen;
    UpdatePrivacyButton();
    // Before the SDK's start there is nothing to correct: InitAds passes the stored answer itself.
    if (_isInitialized.has_value()) {
      // A changed answer applies at once, to the networks, the SDK and analytics alike.
      PassConsent();
      Log::Info("Ads consent changed: {}", ConsentWords());
    }
    if (showError) Log::Info("================UMP.ShowPrivacy.error:{}", showError->message);
    else Log::Info("================UMP.ShowPrivacy.success");
  });
}

void AdsManager::ResetConsentInformation() {
  PlatformServices::consent().Reset();
  UpdatePrivacyButton();
}

// ---- SDK start ----------------------------------------------------------------------------

void AdsManager::InitAds() {
  // Three states: empty means not started, false means the start is pending, true means running.
  // Any value blocks a second start.
  if (_isInitialized.has_value()) return;
  if (appId.empty()) {
    if (!m_missingAppIdLogged) Log::Error("The deployment settings have no adsApplicationId; no ads this run.");
    m_missingAppIdLogged = true;
    return;
  }
  _isInitialized = false;
  // Starts the gap now, so the first interstitial also has to wait for it.
  iadTime = radTime = NowUtcSeconds();

  // Comes before Initialize so the networks have their flags when the SDK starts, and before
  // ConsentWords, which reads the value cached here.
  PassConsent();
  Log::Info("Ads consent: {}", ConsentWords());

  std::weak_ptr<int> alive = m_life;
  PlatformServices::ads().Initialize([this, alive](std::optional<InitializationStatus> initStatus) {
    if (alive.expired()) return;
    if (!initStatus) {
      _isInitialized.reset();  // the next InitAds starts over
      return;
    }
    for (const AdapterStatus& a : *initStatus) {
      if (a.state == AdapterState::NotReady) Log::Info("Adapter: {} not ready.", a.name);
      else Log::Info("Adapter: {} is initialized.", a.name);
    }
    _isInitialized = true;
    LoadRad();
    LoadSad();
  });
}

bool AdsManager::PersonalisedAllowed() const { return m_trackingAuthorized && PlatformServices::consent().personalisedAdsAllowed(); }

std::string AdsManager::ConsentWords() const {
  return fmt::format("personalised {}, measurement {}", _isAuthorizedConsent ? "yes" : "no", PlatformServices::consent().measurementAllowed() ? "yes" : "no");
}

// Rewrites the whole set on each call, so a withdrawn consent replaces an earlier yes. Some
// entries, such as DoNotSell, are fixed and do not follow the answer.
void AdsManager::PassConsent() {
  _isAuthorizedConsent = PersonalisedAllowed();
  const bool yes = _isAuthorizedConsent;
  const std::string consent = yes ? "true" : "false";
  MediationConsent& m = PlatformServices::mediation();
  m.Set({"AppLovin", "HasUserConsent", consent});
  m.Set({"AppLovin", "DoNotSell", "true"});
  m.Set({"ironSource", "Consent", consent});
  m.Set({"ironSource", "MetaData do_not_sell", "true"});
  m.Set({"EngineAds", "gdpr.consent", consent});
  m.Set({"EngineAds", "privacy.consent", consent});
  m.Set({"Chartboost", "GDPR", "NonBehavioral"});
  m.Set({"Chartboost", "CCPA", yes ? "OptInSale" : "OptOutSale"});
  m.Set({"LiftoffMonetize", "GDPRStatus v1.0.0", consent});
  m.Set({"LiftoffMonetize", "CCPAStatus", consent});
  m.Set({"InMobi", "gdpr_consent_available", consent});
  m.Set({"InMobi", "gdpr", "1"});  // GDPR applies: InMobi then honours the refusal
  PlatformServices::ads().SetPersonalisedAds(yes);
}

bool AdsManager::HasUnitId(const std::string& id, AdFormat format) {
  if (appId.empty()) return false;  // said once, where the SDK would have started
  if (!id.empty()) return true;
  // One error per format and manager, however often loading is tried. The array has four slots, so
  // a further AdFormat needs a larger one.
  bool& logged = m_missingIdLogged[int(format)];
  if (!logged) Log::Error("The deployment settings have no {0} ad unit id; no {0} ads this run.", FormatName(format));
  logged = true;
  return false;
}

void AdsManager::DestroyAd(std::unique_ptr<FullScreenAd>& ad) {
  if (!ad) return;
  ad->Destroy();
  ad.reset();
}

void AdsManager::FullScreenOpened(bool callShow) {
  adState = 1;  // the music ducks under it (AudioManager); the game is not silenced
  // App-open ads pass false: onAdShow may still hold the callback of an earlier interstitial or
  // rewarded ad.
  if (callShow && onAdShow) onAdShow();
}

// ---- app-open -----------------------------------------------------------------------------

void AdsManager::LoadSad() {
  DestroyAd(sad);
  if (!HasUnitId(sadPlacementId, AdFormat::AppOpen)) return;
  std::weak_ptr<int> alive = m_life;
  PlatformServices::ads().Load(AdFormat::AppOpen, sadPlacementId, [this, alive](std::unique_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    if (alive.expired() || error || !ad) return;
    // App-open loads have no loading flag, so another load may have filled the slot since this one
    // was requested.
    DestroyAd(sad);
    sad = std::move(ad);
    // Holds the expiry, not the load time: loaded at 1000, the ad is shown only before 1000 +
    // 14400 = 15400.
    sadTime = NowUtcSeconds() + kSadLifetime;
    sad->OnAdFullScreenContentOpened = [this] { FullScreenOpened(false); };
    sad->OnAdFullScreenContentClosed = [this] {
      DestroyAd(sad);
      AudioListener::setVolume(1);
      LoadSad();
      adState = 2;
      iadTime = NowUtcSeconds();  // every full-screen ad restarts the interstitial gap
    };
  });
}

void AdsManager::ShowSad() {
  if (!sad || !sad->CanShowAd()) return;
  if (NowUtcSeconds() < sadTime) {
    sad->Show();
    return;
  }
  // A stale ad is replaced, not shown; the fresh one waits for a later return.
  DestroyAd(sad);
  LoadSad();
}

void AdsManager::OnAppActive(bool pause) {
  if (pause) {
    m_pausedAt = NowUtcSeconds();
    return;
  }
  // A glance at another app is no return to this one: only a long background earns an app-open ad.
  const bool away = m_pausedAt && NowUtcSeconds() - *m_pausedAt >= DeploymentSettings::instance().adPacing.appOpenMinBackgroundSeconds;
  // Cleared so that a second resume without a pause between does not count as a long absence.
  m_pausedAt.reset();
  // Set by the first ShowInterstitial call, even when that call had no ad to show.
  if (!canShowSplash) return;
  if (!sad) LoadSad();
  else if (adState == 0 && away) ShowSad();
}

void AdsManager::Update() {
  // Closing sets 2; 48 calls bring it to 50 and the 49th to 0. Until then a resume that follows
  // the closing ad cannot bring up an app-open ad.
  if (adState > 1) adState = adState + 1 > kCountdownEnd ? 0 : adState + 1;
}

// ---- interstitial -------------------------------------------------------------------------

void AdsManager::LoadIad() {
  if (isIadLoading || iad) return;
  if (!HasUnitId(iadPlacementId, AdFormat::Interstitial)) return;
  isIadLoading = true;
  std::weak_ptr<int> alive = m_life;
  PlatformServices::ads().Load(AdFormat::Interstitial, iadPlacementId, [this, alive](std::unique_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    if (alive.expired()) return;
    // Lowered before the error check, so the next ShowInterstitial can retry after a failed load.
    isIadLoading = false;
    if (error || !ad) return;
    iad = std::move(ad);
    iad->OnAdFullScreenContentOpened = [this] { FullScreenOpened(true); };
    iad->OnAdFullScreenContentClosed = [this] {
      DestroyAd(iad);
      AudioListener::setVolume(1);
      adState = 2;
      iadTime = NowUtcSeconds();
      if (onAdClose) onAdClose();
    };
  });
}

// The bound is inclusive: with iadTime 1000 and a gap of 30, 1029 is too early and 1030 is due.
bool AdsManager::IsTimeToIad(int time) const { return NowUtcSeconds() - iadTime >= double(time); }

// The callbacks are stored only when an ad is really shown. With none loaded, or too early,
// neither runs, so callers must not wait for onClose.
void AdsManager::ShowInterstitial(int time, std::function<void()> onShow, std::function<void()> onClose) {
  canShowSplash = true;
  if (!iad) {
    LoadIad();
    return;
  }
  if (iad->CanShowAd() && IsTimeToIad(time)) {
    onAdShow = std::move(onShow);
    onAdClose = std::move(onClose);
    iad->Show();
  }
}

// ---- rewarded -----------------------------------------------------------------------------

void AdsManager::LoadRad() {
  if (isRadLoading || !HasUnitId(radPlacementId, AdFormat::Rewarded)) return;
  // Raised before Load, so an answer delivered inside that call still leaves it lowered.
  isRadLoading = true;
  DestroyAd(rad);
  std::weak_ptr<int> alive = m_life;
  PlatformServices::ads().Load(AdFormat::Rewarded, radPlacementId, [this, alive](std::unique_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    if (alive.expired()) return;
    isRadLoading = false;
    if (error || !ad) return;
    rad = std::move(ad);
    rad->OnAdFullScreenContentOpened = [this] { FullScreenOpened(true); };
    rad->OnAdFullScreenContentClosed = [this] {
      // Read before LoadRad and onAdClose run, so the payment below is booked on the show that is
      // closing.
      const int show = m_rewardShow;
      DestroyAd(rad);
      AudioListener::setVolume(1);
      LoadRad();
      radTime = iadTime = NowUtcSeconds();
      adState = 2;
      if (onAdClose) onAdClose();
      // The reward and the close can come in either order, and payment waits for both. If the
      // reward came first it pays now; otherwise isRewardEnd tells the later report to pay.
      if (canReward) {
        canReward = false;
        PayReward(show);
      } else {
        isRewardEnd = true;
      }
    };
    onRewardAdLoaded.Raise();
  });
}

bool AdsManager::IsRewardAdReady() const { return rad && rad->CanShowAd(); }

void AdsManager::ShowRewardAd(std::function<void()> onReward, std::function<void()> onShow, std::function<void()> onClose) {
  if (!rad) {
    LoadRad();
    return;
  }
  if (!rad->CanShowAd()) return;
  onAdClose = std::move(onClose);
  onRewarded = std::move(onReward);
  onAdShow = std::move(onShow);
  canReward = false;
  isRewardEnd = false;
  // Numbers start at 1 while m_rewardPaid starts at 0, so the first show does not look paid. The
  // lambda keeps its own copy to identify late reports.
  const int show = ++m_rewardShow;
  std::weak_ptr<int> alive = m_life;
  rad->Show([this, alive, show](Reward) {
    if (!alive.expired()) userRewardEarnedCallback(show);
  });
}

void AdsManager::userRewardEarnedCallback(int show) {
  // The SDK may report a reward twice, or late; each show pays at most once, and only its own.
  if (show != m_rewardShow) {
    Log::Warning("A reward report for an earlier rewarded ad arrived after the next one began; ignored.");
    return;
  }
  // If show 3 reports after closing, it pays and sets m_rewardPaid to 3; a repeat stops here. Two
  // reports before the close merely set canReward twice, and the close pays once.
  if (m_rewardPaid == show) {
    Log::Warning("A second reward report for a rewarded ad that already paid; ignored.");
    return;
  }
  if (isRewardEnd) {
    isRewardEnd = false;
    PayReward(show);
  } else {
    canReward = true;
  }
}

void AdsManager::PayReward(int show) {
  // Marked before the callback, so a repeat report arriving while onRewarded runs is already
  // refused.
  m_rewardPaid = show;
  if (onRewarded) onRewarded();
}

// ---- banner -------------------------------------------------------------------------------

void AdsManager::LoadBanner() {
  if (isBadLoading || badPlacementId.empty()) return;  // empty by design: no banner, nothing to say
  isBadLoading = true;
  if (bad) {
    bad->Destroy();
    bad.reset();
  }
  bad = PlatformServices::ads().CreateBanner(badPlacementId, AdSize::AnchoredAdaptivePortrait(Screen::width()), AdPosition::Bottom);
  std::weak_ptr<int> alive = m_life;
  // Both handlers are attached before Load, so an early answer is not missed; either outcome
  // allows another LoadBanner.
  bad->OnBannerAdLoaded = [this, alive] { if (!alive.expired()) isBadLoading = false; };
  bad->OnBannerAdLoadFailed = [this, alive](AdError) { if (!alive.expired()) isBadLoading = false; };
  bad->Load();
}

void AdsManager::ShowBanner() { if (bad) bad->Show(); }
void AdsManager::HideBanner() { if (bad) bad->Hide(); }

void AdsManager::RemoveBanner() {
  // Lowered here because removal may come before the load's answer, and a raised flag would block
  // the next LoadBanner.
  isBadLoading = false;
  if (bad) {
    bad->Destroy();
    bad.reset();
  }
}

// Sets full volume rather than restoring the level that CloseSound replaced.
void AdsManager::OpenSound() { AudioListener::setVolume(1); }
void AdsManager::CloseSound() { AudioListener::setVolume(0); }

}  // namespace sp
