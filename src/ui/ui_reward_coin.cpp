#include "ui/ui_reward_coin.h"

#include <string>

#include "core/app.h"
#include "core/game.h"
#include "core/game_settings.h"
#include "painting/mouse_painter.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "ui/ad_loading.h"
#include "ui/ui_coin_fly_anim.h"
#include "ui/ui_infos.h"

namespace sp {

void UIRewardCoin::DescribeFields(Fields<UIRewardCoin>& f) {
  f.Field("m_coinText", &UIRewardCoin::m_coinText);
  f.Field("m_coinFlyUI", &UIRewardCoin::m_coinFlyUI);
  f.Field("m_coinInfo", &UIRewardCoin::m_coinInfo);
  f.Field("m_rewardButton", &UIRewardCoin::m_rewardButton);
  f.Field("m_mousePainter", &UIRewardCoin::m_mousePainter);
  f.Field("m_adLoading", &UIRewardCoin::m_adLoading);
  f.Method("RequestReward", &UIRewardCoin::RequestReward);
  f.Method("Close", &UIRewardCoin::Close);
}

void UIRewardCoin::OnCreated() { game = App::instance() ? App::instance()->game() : nullptr; }

void UIRewardCoin::OnEnabled() {
  if (m_mousePainter) m_mousePainter->mouseEnabled = false;
  SetWatchable(!m_creditPending);
  if (m_adLoading) m_adLoading->Refresh();
}

// While the coins fly, a second tap on the button would play a whole ad that pays nothing.
void UIRewardCoin::SetWatchable(bool value) {
  if (auto* button = m_rewardButton ? m_rewardButton->GetComponent<Button>() : nullptr) button->setInteractable(value);
}

void UIRewardCoin::OnFirstFrame() {
  if (m_coinText) m_coinText->setText(std::to_string(GameSettings::REWARD_COIN));
}

void UIRewardCoin::RequestReward() {
  if (m_creditPending) return;
  auto watch = [self = Ref<UIRewardCoin>(this)] {
    if (self) AdsManager::instance().ShowRewardAd([self] { if (self) self->OnRewardCallback(); }, nullptr, nullptr);
  };
  if (!m_adLoading) {
    watch();
    return;
  }
  // Waiting for a video, a second tap would only ask again; the button comes back when the wait ends.
  SetWatchable(false);
  auto ended = [self = Ref<UIRewardCoin>(this)] { if (self && !self->m_creditPending) self->SetWatchable(true); };
  m_adLoading->Request([watch, ended] {
    ended();
    watch();
  }, ended);
}

// Credited here, in the frame the reward arrives, so a kill while the coins fly loses nothing;
// the flight only shows them arriving.
void UIRewardCoin::OnRewardCallback() {
  if (m_creditPending) return;  // an SDK may report one reward twice
  m_creditPending = true;
  SetWatchable(false);
  UIInfos* c = counter();
  if (c) c->Hold();
  if (game) {
    game->setCoin(game->coin() + GameSettings::REWARD_COIN);
    Log::Info("Reward coins paid: {} coins, balance {}", GameSettings::REWARD_COIN, game->coin());
  }
  UICoinFlyAnim::Fly(m_coinFlyUI.get(), m_coinInfo.get(), [self = Ref<UIRewardCoin>(this)] { if (self) self->RewardCoin(); });
}

void UIRewardCoin::RewardCoin() {
  if (!m_creditPending) return;
  m_creditPending = false;
  if (UIInfos* c = counter()) c->Release();
  Hide();
}

UIInfos* UIRewardCoin::counter() const { return m_coinInfo ? m_coinInfo->GetComponent<UIInfos>() : nullptr; }

void UIRewardCoin::Close() {
  if (m_creditPending) return;  // the coins in flight land first, then the dialog closes itself
  Hide();
}

void UIRewardCoin::Hide() {
  SetWatchable(true);
  sceneObject().SetActive(false);
  if (m_mousePainter) m_mousePainter->mouseEnabled = true;
}

}  // namespace sp
