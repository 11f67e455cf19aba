#include "ui/ui_level_end.h"

#include "core/app.h"
#include "core/game.h"
#include "motion/clip.h"
#include "motion/rewarder.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "ui/ad_loading.h"
#include "ui/screen_sound.h"
#include "ui/ui_coin_fly_anim.h"
#include "ui/text_lange_adapter.h"
#include "ui/ui_end_anim.h"
#include "ui/ui_infos.h"
#include "ui/ui_order_card.h"

namespace sp {

void UILevelEnd::DescribeFields(Fields<UILevelEnd>& f) {
  f.Field("m_rewarder", &UILevelEnd::m_rewarder);
  f.Field("m_rewardButton", &UILevelEnd::m_rewardButton);
  f.Field("m_rewardCoinText", &UILevelEnd::m_rewardCoinText);
  f.Field("m_coinFlyUI", &UILevelEnd::m_coinFlyUI);
  f.Field("m_coinInfo", &UILevelEnd::m_coinInfo);
  f.Field("m_icon", &UILevelEnd::m_icon);
  f.Field("m_stars", &UILevelEnd::m_stars);
  f.Field("m_endAnim", &UILevelEnd::m_endAnim);
  f.Field("m_bannerText", &UILevelEnd::m_bannerText);
  f.Field("m_verdict", &UILevelEnd::m_verdict);
  f.Field("m_adLoading", &UILevelEnd::m_adLoading);
  f.Field("leveMoney", &UILevelEnd::leveMoney);
  f.Field("rate", &UILevelEnd::rate);
  f.Method("RequestReward", &UILevelEnd::RequestReward);
  f.Method("BackTitle", &UILevelEnd::BackTitle);
}

void UILevelEnd::OnCreated() { game = App::instance() ? App::instance()->game() : nullptr; }

void UILevelEnd::OnEnabled() {
  if (m_coinFlyUI) m_coinFlyUI->sceneObject().SetActive(false);
  if (m_endAnim) m_endAnim->PlayEndAnim(true);
  if (m_bannerText) m_bannerText->GotoFrame(rate);
  if (m_adLoading) m_adLoading->Refresh();
  // The review prompt on the first and the twelfth completion, an interstitial on every other.
  const int shown = Preferences::instance().GetInt(RATE_KEY, 1);
  if ((shown == 1 || shown == 12) && game) game->ShowReview();
  else AdsManager::instance().ShowInterstitial(AdsManager::InterstitialGap());
  Preferences::instance().SetInt(RATE_KEY, shown + 1);
}

void UILevelEnd::OnFirstFrame() {
  if (m_icon && screenShot)
    m_icon->setSprite(Sprite::Create(screenShot, Rect{0, 0, float(screenShot->width()), float(screenShot->height())}, {0.5f, 0.5f}));
  StartTask(StarTask());
  // The level paid as it completed; the counter shows those coins arriving.
  if (UIInfos* c = counter(); c && game) c->CountUpFrom(game->coin() - leveMoney);
}

UIOrderCard* UILevelEnd::verdict() const { return m_verdict.get(); }

UIInfos* UILevelEnd::counter() const { return m_coinInfo ? m_coinInfo->GetComponent<UIInfos>() : nullptr; }

void UILevelEnd::Leave(std::function<void()> leave) {
  if (m_leaving) return;
  m_leaving = true;
  StartTask(LeaveTask(std::move(leave)));
}

Task UILevelEnd::LeaveTask(std::function<void()> leave) {
  const double start = Time::realtimeSinceStartup();
  for (UIInfos* c = counter(); c && c->counting() && Time::realtimeSinceStartup() - start < LEAVE_WAIT; c = counter()) co_await NextFrame();
  leave();
}

Task UILevelEnd::StarTask() {
  const double start = Time::realtimeSinceStartup();
  while (Time::realtimeSinceStartup() - start < STAR_INTERVAL) co_await NextFrame();
  if (m_starIndex < int(m_stars.size()) && m_stars[size_t(m_starIndex)]) m_stars[size_t(m_starIndex)]->GotoAndStop(1);
  ++m_starIndex;
  if (m_starIndex <= rate) StartTask(StarTask());
  // A goods that missed everything asked for is no win to cheer.
  if (m_starIndex == 1) PlayScreenSound(rate == 0 ? &AudioClipList::wrongSound : &AudioClipList::winSound);
}

// 55 coins at a ratio of 1.5 make 82.5, paid as 82. Without a meter the ratio is 1.
int UILevelEnd::RewardAmount() const { return int(float(leveMoney) * (m_rewarder ? m_rewarder->Ratio() : 1.0f)); }

void UILevelEnd::OnFrame() {
  if (m_rewardCoinText) m_rewardCoinText->setText("+" + std::to_string(RewardAmount()));
}

void UILevelEnd::RequestReward() {
  if (m_rewarded) return;
  if (m_rewarder) m_rewarder->setIsPause(true);
  auto watch = [self = Ref<UILevelEnd>(this)] {
    if (self) AdsManager::instance().ShowRewardAd([self] { if (self) self->OnRewardCallback(); }, nullptr, nullptr);
  };
  if (!m_adLoading) {
    watch();
    return;
  }
  SetWatchable(false);
  m_adLoading->Request([self = Ref<UILevelEnd>(this), watch] {
    if (self) self->SetWatchable(true);
    watch();
  }, [self = Ref<UILevelEnd>(this)] { if (self) self->GaveUpWaiting(); });
}

// No video came: the player may try again, on a meter that moves again.
void UILevelEnd::GaveUpWaiting() {
  SetWatchable(true);
  if (m_rewarder) m_rewarder->setIsPause(false);
}

void UILevelEnd::SetWatchable(bool value) {
  if (auto* button = m_rewardButton ? m_rewardButton->GetComponent<Button>() : nullptr) button->setInteractable(value);
}

// Credited here, in the frame the reward arrives, so a kill while the coins fly loses nothing;
// the flight only shows them arriving, and the counter counts them in when they land.
void UILevelEnd::OnRewardCallback() {
  // An SDK may report one reward twice; the screen pays once.
  if (m_rewarded) return;
  m_rewarded = true;
  m_creditPending = true;
  if (m_rewarder) m_rewarder->setIsPause(true);
  if (m_rewardButton) m_rewardButton->SetActive(false);
  if (UIInfos* c = counter()) c->Hold();
  if (game) {
    game->setCoin(game->coin() + RewardAmount());
    Log::Info("Rewarded multiplier paid: {} coins, balance {}", RewardAmount(), game->coin());
  }
  UICoinFlyAnim::Fly(m_coinFlyUI.get(), m_coinInfo.get(), [self = Ref<UILevelEnd>(this)] { if (self) self->RewardCoin(); });
}

void UILevelEnd::RewardCoin() {
  if (!m_creditPending) return;
  m_creditPending = false;
  if (UIInfos* c = counter()) c->Release();
  Leave([g = game] { if (g) g->ToTitle(); });
}

void UILevelEnd::BackTitle() {
  if (m_creditPending) return;  // the coins in flight are the player's; they land first
  if (m_leaving) return;
  Leave([g = game] { if (g) g->ToTitle(); });
}

void UILevelEnd::OnDisabled() { StopAllTasks(); }

void UILevelEnd::OnDestroyed() {
  screenShot.reset();
  // The icon's object belongs to the screen's scene and goes with it; only the photo's sprite is ours.
  if (m_icon) m_icon->setSprite(nullptr);
}

}  // namespace sp
