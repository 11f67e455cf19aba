#include "ui/ui_title.h"

#include "core/app.h"
#include "core/game.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/event_system.h"
#include "platform/core/input.h"
#include "ui/screen_sound.h"

namespace sp {

void UITitle::DescribeFields(Fields<UITitle>& f) {
  f.Field("m_tips", &UITitle::m_tips);
  f.Field("m_resetButton", &UITitle::m_resetButton);
  f.Field("m_levelButtons", &UITitle::m_levelButtons);
  f.Field("m_players", &UITitle::m_players);
  f.Field("m_settingsUI", &UITitle::m_settingsUI);
  f.Method("ChooseLevel", &UITitle::ChooseLevel);
  f.Method("ResetPlayer", &UITitle::ResetPlayer);
  f.Method("Next", &UITitle::Next);
  f.Method("Prev", &UITitle::Prev);
  f.Method("ShowSettingUI", &UITitle::ShowSettingUI);
}

using Status = PlayerStatus::Status;

void UITitle::OnCreated() {
  game = App::instance() ? App::instance()->game() : nullptr;
  if (game) game->setIsPause(false);
}

void UITitle::OnFirstFrame() {
  setPage(0);
  SetStatus(Status::Idle0);
}

void UITitle::setPage(int value) {
  const int n = PlayerCount();
  m_page = value;
  if (m_page >= n) m_page = 0;
  if (m_page < 0) m_page = n - 1;
  const bool placeholder = m_page == n - 1;
  if (m_tips) m_tips->SetActive(placeholder);
  if (m_resetButton) m_resetButton->SetActive(!placeholder);
  // Before the page shows: a character made now loads the look saved for this page.
  if (game) game->playerIndex = m_page;
  if (game && !placeholder) game->GrantStarterItems(m_page);
  for (int i = 0; i < n; ++i)
    if (m_players[size_t(i)]) m_players[size_t(i)]->SetActive(i == m_page);
  if (!placeholder && m_players[size_t(m_page)]) playerStatus = m_players[size_t(m_page)]->GetComponent<PlayerStatus>();
  for (auto& button : m_levelButtons)
    if (button) button->SetActive(!placeholder);
  if (!placeholder) SetStatus(Status::Idle0);
}

PlayerStatus::Status UITitle::status() const { return playerStatus ? playerStatus->status() : Status::Idle0; }

void UITitle::SetStatus(Status status, float normalizedTime) {
  if (!playerStatus) return;
  playerStatus->setStatus(status);
  playerStatus->setNormalizedTime(normalizedTime);
}

void UITitle::Next() {
  setPage(m_page + 1);
  PlayScreenSound(&AudioClipList::mouseDownSound);
}

void UITitle::Prev() {
  setPage(m_page - 1);
  PlayScreenSound(&AudioClipList::mouseDownSound);
}

void UITitle::ChooseLevel(int i) {
  PlayScreenSound(&AudioClipList::mouseDownSound);
  if (!game) return;
  game->gameLevel = i;
  game->CreateLevel(i == 1);
}

void UITitle::ResetPlayer() {
  PlayScreenSound(&AudioClipList::mouseDownSound);
  if (playerStatus && OnCharacterPage()) playerStatus->ResetAll();
}

void UITitle::ShowSettingUI() {
  if (game) game->setIsPause(true);
  if (m_settingsUI) m_settingsUI->SetActive(true);
}

void UITitle::OnFrame() {
  const bool paused = game && game->IsPause();
  if (!paused && Input::pointerDown() && !EventSystem::currentSelectedGameObject() && OnCharacterPage()) {
    SetStatus(Status::Hit, HIT_START);
    PlayScreenSound(&AudioClipList::hitSound);
  }
  if (!playerStatus || !OnCharacterPage()) return;
  if (playerStatus->normalizedTime() < IDLE_END) return;
  if (playerStatus->status() == Status::Idle0) SetStatus(Random::effects().Range(0, 2) == 1 ? Status::Idle1 : Status::Idle2);
  else SetStatus(Status::Idle0);
}

}  // namespace sp
