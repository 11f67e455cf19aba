#pragma once
// The level-completed screen. The level writes its three inputs, then shows the screen's object:
// the screen shows the photo, lights rate + 1 stars on real time, counts in leveMoney (credited by
// the level) and offers a rewarded ad that pays leveMoney times the meter's ratio as the reward
// arrives; the coins then fly to the counter, which counts them in when they land. The banner
// and the verdict under the photo follow the rate; the screen is left only once the coin counter
// has counted up to the balance.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class AdLoading;
class Clip;
class Game;
class Image;
class Rewarder;
class Text;
class TextLangeAdapter;
class Texture;
class UICoinFlyAnim;
class UIEndAnim;
class UIInfos;
class UIOrderCard;

class UILevelEnd : public Behaviour {
 public:
  static constexpr float STAR_INTERVAL = 0.5f;  // real seconds between two stars
  static constexpr const char* RATE_KEY = "rate";  // completions so far, counted from 1
  static constexpr float LEAVE_WAIT = 1.0f;        // real seconds leaving waits at most for the counter

  static void DescribeFields(Fields<UILevelEnd>& f);  // references below; operations RequestReward, BackTitle

  int leveMoney{0};                     // coins the level pays: 30 + 25 × rate
  int rate{0};                          // 0 to 2; rate + 1 stars are lit
  std::shared_ptr<Texture> screenShot;  // the photo; the screen owns it from here on

  void RequestReward();     // freezes the meter, then asks for a rewarded ad (waiting for one to load)
  void BackTitle();         // click, then the title; the level's coins were credited on the first frame
  void OnRewardCallback();  // the ad paid: credit the multiplied amount, and the coins fly
  void RewardCoin();        // the coins landed: the counter counts them in, then the title
  int RewardAmount() const;        // leveMoney × the meter's ratio, truncated
  bool creditPending() const { return m_creditPending; }  // credited coins are flying and not yet landed
  int starIndex() const { return m_starIndex; }
  UIOrderCard* verdict() const;  // the level fills it before showing the screen; may be none
  void Leave(std::function<void()> leave);  // once the counter has counted up (at most LEAVE_WAIT); once only

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  Task StarTask();
  Task LeaveTask(std::function<void()> leave);
  UIInfos* counter() const;
  void SetWatchable(bool value);
  void GaveUpWaiting();

  Ref<Rewarder> m_rewarder{};
  Ref<SceneObject> m_rewardButton{};
  Ref<Text> m_rewardCoinText{};
  Ref<UICoinFlyAnim> m_coinFlyUI{};
  Ref<SceneObject> m_coinInfo{};
  Ref<Image> m_icon{};
  std::vector<Ref<Clip>> m_stars{};
  Ref<UIEndAnim> m_endAnim{};  // the win banner, played when the screen opens; may be absent
  Ref<TextLangeAdapter> m_bannerText{};  // one variant per rate; may be absent
  Ref<UIOrderCard> m_verdict{};          // may be absent
  Ref<AdLoading> m_adLoading{};          // the indicator and the wait for a video; may be absent
  Ref<Game> game{};
  int m_starIndex{0};
  bool m_creditPending{false};
  bool m_leaving{false};
  bool m_rewarded{false};  // the ad's reward was taken; later reports of the same reward are ignored
};

}  // namespace sp
