#pragma once
// The modal settings screen: the game is paused exactly while it is shown. Sound effects and music
// on and off, each on its own switch, the consent module's privacy options, and back to the title.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Button;
class Clip;
class Game;
class MousePainter;

class UISettings : public Behaviour {
 public:
  // m_buttonSound, m_buttonMusic, m_privacyButton, m_mousePainter; operations below
  static void DescribeFields(Fields<UISettings>& f);
  void SetMute();       // toggles the effects (never the music)
  void SetMusicMute();  // toggles the music (never the effects)
  void Close();
  void BackTitle();  // closes, then "backTitleUI"
  void ShowPrivacyOptions();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

 private:
  void SetPause(bool pause);

  Ref<Clip> m_buttonSound{};  // frame 0: effects on, frame 1: effects muted
  Ref<Clip> m_buttonMusic{};  // frame 0: music on, frame 1: music muted
  Ref<Button> m_privacyButton{};
  Ref<MousePainter> m_mousePainter{};  // off while the screen is open, so taps on it never paint; may be absent
  Ref<Game> game{};
};

}  // namespace sp
