/*
 * Drives the HUD's extra buttons by message and switches to the store by direct call. The game is
 * looked up once at creation, the message handler is bound while the component is enabled, and the
 * buttons are hidden on the first frame. Each reference is tested before use, so a scene may leave
 * some out.
 */
#include "ui/ui_control.h"

#include <any>

#include "core/app.h"
#include "core/game.h"
#include "levels/level.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"

namespace sp {

void UIControl::DescribeFields(Fields<UIControl>& f) {
  f.Field("m_pictureButton", &UIControl::m_pictureButton);
  f.Field("m_danceButton", &UIControl::m_danceButton);
  f.Field("m_storeUI", &UIControl::m_storeUI);
  f.Field("m_storeModel", &UIControl::m_storeModel);
  f.Field("m_mainCamera", &UIControl::m_mainCamera);
  f.Method("ShowStore", &UIControl::ShowStore);
}

void UIControl::OnCreated() { game = App::instance() ? App::instance()->game() : nullptr; }

void UIControl::OnEnabled() {
  if (game) game->msgManager.Add(GameMsg::SET_BUTTONS_ACTIVE, MsgManager::Callback::Bind(this, &UIControl::SetButtonsActive));
}

void UIControl::OnDisabled() {
  // Remove gets a callback bound to the same object and method as in OnEnabled; keep the two lines
  // naming the same handler.
  if (game) game->msgManager.Remove(GameMsg::SET_BUTTONS_ACTIVE, MsgManager::Callback::Bind(this, &UIControl::SetButtonsActive));
}

void UIControl::OnFirstFrame() {
  if (m_pictureButton) m_pictureButton->SetActive(false);
  if (m_danceButton) m_danceButton->SetActive(false);
}

void UIControl::SetButtonsActive(const GameMsg& msg) {
  // The pointer form of any_cast gives null instead of throwing when info is empty or holds
  // another type; even an int 1 is not taken as true.
  const bool* show = std::any_cast<bool>(&msg.info);
  if (!show) {
    Log::Warning("\"setButtonsActive\" carries no bool; the HUD's extra buttons stay as they are.");
    return;
  }
  if (m_pictureButton) m_pictureButton->SetActive(*show);
  if (m_danceButton) m_danceButton->SetActive(*show);
}

void UIControl::ShowStore() {
  // Hiding a level past its last step would end the finish that opens its end screen.
  if (game && game->level && game->level->finishing()) return;
  if (m_mainCamera) m_mainCamera->SetActive(false);
  if (game && game->level) game->level->sceneObject().SetActive(false);
  sceneObject().SetActive(false);
  if (m_storeUI) m_storeUI->SetActive(true);
  if (m_storeModel) m_storeModel->SetActive(true);
}

}  // namespace sp
