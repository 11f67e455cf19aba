#pragma once
// The reward coin dialog: REWARD_COIN coins for a watched rewarded ad, paid when the reward
// arrives; the coins then fly to the counter, which counts them in as they land.
// Painting is off while it is open, so taps on it never paint the model behind.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class AdLoading;
class Game;
class MousePainter;
class Text;
class UICoinFlyAnim;
class UIInfos;

class UIRewardCoin : public Behaviour {
 public:
  static void DescribeFields(Fields<UIRewardCoin>& f);  // references below; operations RequestReward, Close

  void RequestReward();
  void Close();             // click, then closed
  void OnRewardCallback();  // the ad paid: +REWARD_COIN, and the coins fly
  void RewardCoin();        // the coins landed: the counter counts them in, then closed
  bool creditPending() const { return m_creditPending; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFirstFrame() override;

 private:
  void Hide();
  void SetWatchable(bool value);
  UIInfos* counter() const;

  Ref<Text> m_coinText{};
  Ref<UICoinFlyAnim> m_coinFlyUI{};
  Ref<SceneObject> m_coinInfo{};
  Ref<SceneObject> m_rewardButton{};
  Ref<MousePainter> m_mousePainter{};  // absent where nothing is painted
  Ref<AdLoading> m_adLoading{};        // the indicator and the wait for a video; may be absent
  Ref<Game> game{};
  bool m_creditPending{false};  // between the reward (credited) and the coins landing; a repeated report is ignored
};

}  // namespace sp
