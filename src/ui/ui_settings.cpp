/*
 * Ties the pause flag and the painter's input to the component's enable and disable callbacks, so
 * OnDisabled gives both back. The two clips hold the state of their switches: opening sets their
 * frames from the audio manager, and a tap steps the frame first and then derives the mute from
 * it. Game and audio manager are both reached through App, and where either is null its steps are
 * skipped.
 */
#include "ui/ui_settings.h"

#include "audio/audio_manager.h"
#include "core/app.h"
#include "core/game.h"
#include "motion/clip.h"
#include "painting/mouse_painter.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "services/ads_manager.h"

namespace sp {

namespace {
AudioManager* Audio() { return App::instance() ? App::instance()->audioManager() : nullptr; }
}  // namespace

void UISettings::DescribeFields(Fields<UISettings>& f) {
  f.Field("m_buttonSound", &UISettings::m_buttonSound);
  f.Field("m_buttonMusic", &UISettings::m_buttonMusic);
  f.Field("m_privacyButton", &UISettings::m_privacyButton);
  f.Field("m_mousePainter", &UISettings::m_mousePainter);
  f.Method("SetMute", &UISettings::SetMute);
  f.Method("SetMusicMute", &UISettings::SetMusicMute);
  f.Method("Close", &UISettings::Close);
  f.Method("BackTitle", &UISettings::BackTitle);
  f.Method("ShowPrivacyOptions", &UISettings::ShowPrivacyOptions);
}

void UISettings::OnCreated() { game = App::instance() ? App::instance()->game() : nullptr; }

void UISettings::SetPause(bool pause) {
  if (game) game->setIsPause(pause);
}

void UISettings::OnEnabled() {
  SetPause(true);
  if (m_mousePainter) m_mousePainter->mouseEnabled = false;
  // Read again at each opening, so a mute changed elsewhere shows; without an audio manager the
  // switches stand at 0.
  if (m_buttonSound) m_buttonSound->GotoAndStop(Audio() && Audio()->effectsMute() ? 1 : 0);
  if (m_buttonMusic) m_buttonMusic->GotoAndStop(Audio() && Audio()->musicMute() ? 1 : 0);
}

void UISettings::OnDisabled() {
  SetPause(false);
  if (m_mousePainter) m_mousePainter->mouseEnabled = true;
}

void UISettings::OnFirstFrame() { AdsManager::instance().setPrivacyButton(m_privacyButton.get()); }

void UISettings::SetMute() {
  if (!m_buttonSound) return;
  // The frame after the step decides: 1 mutes, any other frame unmutes.
  m_buttonSound->NextFrame();
  if (Audio()) Audio()->SetEffectsMute(m_buttonSound->CurFrame() == 1);
}

void UISettings::SetMusicMute() {
  if (!m_buttonMusic) return;
  m_buttonMusic->NextFrame();
  if (Audio()) Audio()->SetMusicMute(m_buttonMusic->CurFrame() == 1);
}

void UISettings::Close() {
  SetPause(false);
  sceneObject().SetActive(false);
}

void UISettings::BackTitle() {
  // Closing first lifts the pause before the message goes out.
  Close();
  if (game) game->msgManager.Send(GameMsg(GameMsg::BACK_TITLE_UI, {}));
}

void UISettings::ShowPrivacyOptions() { AdsManager::instance().ShowPrivacyOptionsForm(); }

}  // namespace sp
