#pragma once
// Drives the development scene that shows every screen on its own: a strip of buttons opens one
// screen each (the strip hides itself), with the inputs a level would have given it.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class UIControl;
class UIEndAnim;
class UILevelEnd;

class ScreensCheck : public Behaviour {
 public:
  enum Screen { Hud = 0, Store = 1, Settings = 2, Completed = 3, CoinsFlying = 4, RewardCoin = 5, RewardCoinReady = 6, Failed = 7 };

  static void DescribeFields(Fields<ScreensCheck>& f);  // the screens below; operation Open
  void Open(int screen);

 private:
  Ref<SceneObject> m_menu{};
  Ref<UIControl> m_hud{};
  Ref<SceneObject> m_settings{};
  Ref<UILevelEnd> m_levelEnd{};
  Ref<SceneObject> m_rewardCoin{};
  Ref<SceneObject> m_adLoading{};
  Ref<SceneObject> m_failed{};
};

}  // namespace sp
