#pragma once
// Owner of everything that touches advertising. The consent flow and the ad formats come with
// the ads work; for now it keeps the frame countdown and accepts the screens' and the level
// flow's requests with no ad ever loaded, the way a device without an ad fill behaves.
#include <functional>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace sp {


class AdsManager {
 public:
  static AdsManager& instance();  // made on first use, never released

  void Init(bool isAuthorized);
  void OnAppActive(bool pause);  // pause: true when the app goes to the background
  void Update();                 // the frame countdown after a full-screen ad
  void LoadIad();

  // Shows a loaded interstitial when `time` seconds have passed since the last one; loads one otherwise.
  void ShowInterstitial(int time, std::function<void()> onShow, std::function<void()> onClose);
  // Shows a loaded rewarded ad; onReward runs once the reward is earned and the ad has closed.
  // With none loaded it starts a load and nothing else happens.
  void ShowRewardAd(std::function<void()> onReward, std::function<void()> onShow, std::function<void()> onClose);
  bool IsRewardAdReady() const { return false; }  // the held rewarded ad can be shown
  Event<> onRewardAdLoaded;                       // each time a rewarded ad finishes loading

  Button* privacyButton() const { return m_privacyButton.get(); }
  void setPrivacyButton(Button* button);  // interactable only while the consent module requires privacy options
  void ShowPrivacyOptionsForm();

  int adState{0};
  bool isInit{false};
  bool canShowSplash{false};  // true from the first ShowInterstitial on

 private:
  void UpdatePrivacyButton();

  Ref<Button> m_privacyButton{};  // the settings screen's; reads as none once its scene is gone
};

}  // namespace sp
