#include "ui/ad_loading.h"

#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "services/ads_manager.h"

namespace sp {

void AdLoading::OnEnabled() {
  AdsManager& ads = AdsManager::instance();
  ads.onRewardAdLoaded.Add(this, [this] { OnRewardedVideoReady(); });
  sceneObject().SetActive(!ads.IsRewardAdReady());  // no ad held, or one that cannot show yet
}

void AdLoading::OnDisabled() { AdsManager::instance().onRewardAdLoaded.Remove(this); }

void AdLoading::OnRewardedVideoReady() { sceneObject().SetActive(false); }

}  // namespace sp
