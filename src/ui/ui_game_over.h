#pragma once
// The game-over screen: continue by watching a rewarded ad, or back to the title.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;

class UIGameOver : public Behaviour {
 public:
  static constexpr const char* TITLE_SCENE = "UI";
  static void DescribeFields(Fields<UIGameOver>& f);  // operations RequestReward, BackTitle, Replay
  void RequestReward();
  void OnRewardCallback();  // play goes on: the screen hides
  void BackTitle();
  void Replay() {}

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  Ref<Game> game{};
};

}  // namespace sp
