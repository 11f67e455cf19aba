/*
 * Offers a rewarded ad that hides the screen once it pays, or a return to the title scene. The
 * interstitial is asked for on the first frame, not each time the object is enabled.
 */
#include "ui/ui_game_over.h"

#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "services/ads_manager.h"

namespace sp {

void UIGameOver::DescribeFields(Fields<UIGameOver>& f) {
  f.Method("RequestReward", &UIGameOver::RequestReward);
  f.Method("BackTitle", &UIGameOver::BackTitle);
  f.Method("Replay", &UIGameOver::Replay);
}

void UIGameOver::OnCreated() { game = App::instance() ? App::instance()->game() : nullptr; }

void UIGameOver::OnFirstFrame() { AdsManager::instance().ShowInterstitial(AdsManager::InterstitialGap()); }

void UIGameOver::RequestReward() {
  // The ad can outlast this screen, so the callback holds a Ref and tests it before hiding
  // anything.
  AdsManager::instance().ShowRewardAd([self = Ref<UIGameOver>(this)] { if (self) self->OnRewardCallback(); }, nullptr, nullptr);
}

void UIGameOver::OnRewardCallback() { sceneObject().SetActive(false); }

void UIGameOver::BackTitle() {
  sceneObject().SetActive(false);
  if (App::instance() && App::instance()->sceneLoader()) App::instance()->sceneLoader()->Load(TITLE_SCENE);
}

}  // namespace sp
