#include "ui/ad_loading.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/deployment_settings.h"
#include "platform/scene/fields.h"
#include "services/ads_manager.h"
#include "ui/text_lange_adapter.h"

namespace sp {

void AdLoading::OnCreated() { m_text = GetComponent<TextLangeAdapter>(); }

void AdLoading::OnEnabled() { AdsManager::instance().onRewardAdLoaded.Add(this, [this] { OnRewardedVideoReady(); }); }

// Closed with the dialog: a wait nobody sees any more must not start an ad later.
void AdLoading::OnDisabled() {
  AdsManager::instance().onRewardAdLoaded.Remove(this);
  m_watch = nullptr;
  m_gaveUp = nullptr;
}

void AdLoading::Refresh() {
  m_watch = nullptr;
  m_gaveUp = nullptr;
  Wait();
}

void AdLoading::Wait() {
  m_since = Time::realtimeSinceStartup();
  m_noVideo = false;
  ShowVariant(LOADING);
  sceneObject().SetActive(!AdsManager::instance().IsRewardAdReady());
}

void AdLoading::Request(std::function<void()> watch, std::function<void()> gaveUp) {
  if (AdsManager::instance().IsRewardAdReady()) {
    sceneObject().SetActive(false);
    watch();
    return;
  }
  AdsManager::instance().ShowRewardAd({});  // with none held, this starts a load
  m_watch = std::move(watch);
  m_gaveUp = std::move(gaveUp);
  Wait();
}

void AdLoading::OnRewardedVideoReady() {
  if (!AdsManager::instance().IsRewardAdReady()) return;
  // Taken out first: hiding disables this behaviour, which forgets the wait.
  std::function<void()> watch = std::move(m_watch);
  m_gaveUp = nullptr;
  sceneObject().SetActive(false);
  if (watch) watch();
}

// Polled as well as heard: an ad held but not yet showable fires no second loaded event.
void AdLoading::OnFrame() {
  if (AdsManager::instance().IsRewardAdReady()) {
    OnRewardedVideoReady();
    return;
  }
  if (m_noVideo || Time::realtimeSinceStartup() - m_since < DeploymentSettings::instance().adPacing.rewardedLoadTimeoutSeconds) return;
  m_noVideo = true;
  ShowVariant(NO_VIDEO);
  Log::Info("No rewarded ad arrived within {} s; the player is told there is no video", DeploymentSettings::instance().adPacing.rewardedLoadTimeoutSeconds);
  std::function<void()> gaveUp = std::move(m_gaveUp);
  m_watch = nullptr;
  m_gaveUp = nullptr;
  if (gaveUp) gaveUp();
}

void AdLoading::ShowVariant(int variant) {
  if (m_text) m_text->GotoFrame(variant);
}

}  // namespace sp
