#include "services/ads_manager.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"

namespace sp {

AdsManager& AdsManager::instance() {
  static AdsManager* ads = new AdsManager();  // never released, like the SDK it fronts
  return *ads;
}

void AdsManager::Init(bool isAuthorized) {
  if (isInit) return;
  isInit = true;
  Log::Info("Ads manager started (tracking authorised: {})", isAuthorized);
}

void AdsManager::OnAppActive(bool pause) { (void)pause; }

void AdsManager::Update() {
  // After a full-screen ad closes (state 2) the state runs 3..50 and returns to 0.
  if (adState > 1) adState = adState + 1 > 50 ? 0 : adState + 1;
}

// The interstitial itself comes with the ads work; the level flow already asks for it here.
void AdsManager::LoadIad() {}

}  // namespace sp

namespace sp {

void AdsManager::ShowInterstitial(int time, std::function<void()> onShow, std::function<void()> onClose) {
  (void)time, (void)onShow, (void)onClose;
  canShowSplash = true;
  LoadIad();
}

void AdsManager::ShowRewardAd(std::function<void()> onReward, std::function<void()> onShow, std::function<void()> onClose) {
  (void)onReward, (void)onShow, (void)onClose;
  Log::Info("No rewarded ad is loaded yet; the request starts a load.");
}

void AdsManager::setPrivacyButton(Button* button) {
  m_privacyButton = button;
  if (m_privacyButton) m_privacyButton->setInteractable(false);
  UpdatePrivacyButton();
}

// Without the consent module no privacy options are ever required.
void AdsManager::UpdatePrivacyButton() {
  if (m_privacyButton) m_privacyButton->setInteractable(false);
}

void AdsManager::ShowPrivacyOptionsForm() { UpdatePrivacyButton(); }

}  // namespace sp
