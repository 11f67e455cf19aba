#pragma once
// The HUD's extra buttons (hidden until "setButtonsActive" shows them) and its store button,
// which swaps the level's view for the collection screen.
#include "core/game_msg.h"
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;

class UIControl : public Behaviour {
 public:
  static void DescribeFields(Fields<UIControl>& f);  // the five references; operation ShowStore
  void SetButtonsActive(const GameMsg& msg);          // info: bool
  void ShowStore();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

 private:
  Ref<SceneObject> m_pictureButton{};
  Ref<SceneObject> m_danceButton{};
  Ref<SceneObject> m_storeUI{};
  Ref<SceneObject> m_storeModel{};
  Ref<SceneObject> m_mainCamera{};
  Ref<Game> game{};
};

}  // namespace sp
