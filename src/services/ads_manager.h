#pragma once
// Owner of everything that touches advertising: consent, the mediation flags, the ads SDK's
// start, the four formats and the timing rules between full-screen ads. A plain object.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/sdk/ads_sdk.h"

namespace sp {

class Button;

class AdsManager {
 public:
  static AdsManager& instance();  // made on first use, never released
  static void Reset();            // a new run: a fresh manager over this run's settings

  std::vector<std::string> TestDeviceIds;  // "SIMULATOR", then the consent test device id
  Event<> onRewardAdLoaded;
  std::unique_ptr<FullScreenAd> sad;
  std::unique_ptr<FullScreenAd> iad;
  std::unique_ptr<FullScreenAd> rad;
  bool canReward{false};    // earned before the showing rewarded ad closed
  bool isRewardEnd{false};  // the showing rewarded ad closed before its reward was earned
  std::unique_ptr<BannerView> bad;
  std::function<void()> onAdShow;
  std::function<void()> onAdClose;
  std::function<void()> onRewarded;
  double sadTime{0};  // UTC seconds: the loaded app-open ad expires
  double iadTime{0};  // UTC seconds: the last interstitial closed (or ads initialisation began)
  double radTime{0};
  bool canShowSplash{false};
  bool isIadLoading{false};
  bool isRadLoading{false};
  bool isBadLoading{false};
  int adState{0};  // 0 idle, 1 a full-screen ad is up, 2..50 frames since one closed
  std::optional<bool> _isInitialized;
  bool _isAuthorizedConsent{false};

  std::string appId;
  std::string sadPlacementId;
  std::string iadPlacementId;
  std::string radPlacementId;
  std::string badPlacementId;  // empty as deployed: the banner never loads

  static int InterstitialGap();  // seconds, from the deployment settings
  bool CanRequestAds() const;
  bool IsShowingForm() const { return m_formsOpen > 0; }  // the consent or privacy form is up
  void Init(bool isAuthorized);
  void OnAppActive(bool pause);  // pause: true when the app goes to the background
  void Update();                 // once per frame
  void LoadIad();
  void ShowInterstitial(int time, std::function<void()> onShow = {}, std::function<void()> onClose = {});
  bool IsRewardAdReady() const;
  void ShowRewardAd(std::function<void()> onReward, std::function<void()> onShow = {}, std::function<void()> onClose = {});
  Button* privacyButton() const;
  void setPrivacyButton(Button* button);  // left disabled unless privacy options are required
  void ShowPrivacyOptionsForm();
  void ResetConsentInformation();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void RemoveBanner();
  void OpenSound();
  void CloseSound();

 private:
  AdsManager();
  void InitConsent();
  void InitAds();
  void UpdatePrivacyButton();
  void PassConsent();  // the stored answer to the mediation networks and the SDK
  bool PersonalisedAllowed() const;  // tracking allowed and the stored answer allows personal ads
  std::string ConsentWords() const;  // "personalised yes|no, measurement yes|no", for the log
  void LoadSad();
  void ShowSad();
  void LoadRad();
  bool IsTimeToIad(int time) const;
  void userRewardEarnedCallback(int show);
  void PayReward(int show);
  void FullScreenOpened(bool callShow);
  bool HasUnitId(const std::string& id, AdFormat format);
  static void DestroyAd(std::unique_ptr<FullScreenAd>& ad);

  Ref<Button> _privacyButton{};
  int m_rewardShow{0};     // numbers the rewarded shows of this run
  int m_rewardPaid{0};     // the show whose reward was delivered
  bool m_missingIdLogged[4]{false, false, false, false};  // per AdFormat
  bool m_missingAppIdLogged{false};
  bool m_trackingAuthorized{false};
  int m_formsOpen{0};
  std::optional<double> m_pausedAt;  // UTC seconds the app went to the background
  std::shared_ptr<int> m_life{std::make_shared<int>(0)};  // answers for an earlier run's manager are dropped
};

}  // namespace sp
