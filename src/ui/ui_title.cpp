/*
 * Keeps one page index that the rest of the title follows: setPage wraps it, publishes it as the
 * game's playerIndex and switches characters, buttons and tips to match. OnFirstFrame opens page 0
 * and then offers a saved job. After that OnFrame drives the shown character, turning taps into
 * hits and chaining the idles by their normalized time. Since playerStatus outlives a move to the
 * placeholder, pokes, idles and resets also check OnCharacterPage.
 */
#include "ui/ui_title.h"

#include "core/app.h"
#include "core/game.h"
#include "levels/saved_job.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/event_system.h"
#include "platform/core/input.h"
#include "ui/screen_sound.h"
#include "ui/ui_confirm_dialog.h"

namespace sp {

void UITitle::DescribeFields(Fields<UITitle>& f) {
  f.Field("m_tips", &UITitle::m_tips);
  f.Field("m_resetButton", &UITitle::m_resetButton);
  f.Field("m_levelButtons", &UITitle::m_levelButtons);
  f.Field("m_players", &UITitle::m_players);
  f.Field("m_settingsUI", &UITitle::m_settingsUI);
  f.Field("m_resetConfirmUI", &UITitle::m_resetConfirmUI);
  f.Field("m_continueUI", &UITitle::m_continueUI);
  f.Method("ChooseLevel", &UITitle::ChooseLevel);
  f.Method("ResetPlayer", &UITitle::ResetPlayer);
  f.Method("Next", &UITitle::Next);
  f.Method("Prev", &UITitle::Prev);
  f.Method("ShowSettingUI", &UITitle::ShowSettingUI);
}

using Status = PlayerStatus::Status;

void UITitle::OnCreated() {
  game = App::instance() ? App::instance()->game() : nullptr;
  // Clears a pause left standing from before; while it is set, OnFrame takes no pokes.
  if (game) game->setIsPause(false);
}

void UITitle::OnFirstFrame() {
  setPage(0);
  SetStatus(Status::Idle0);
  OfferSavedJob();
}

// A job is only left on disk when its level never ended: the app was killed in the background.
void UITitle::OfferSavedJob() {
  if (!m_continueUI || !game) return;
  std::optional<SavedJob> job = SavedJob::Read();
  if (!job) return;
  // The answer comes after this call has returned, so the callback shares ownership of the job.
  auto saved = std::make_shared<SavedJob>(std::move(*job));
  Log::Info("Offering to continue the saved job: level {}, step {}", saved->level, saved->step);
  m_continueUI->Ask([game = game, saved] { if (game) game->ContinueJob(saved); }, [] { SavedJob::Discard(); });
}

void UITitle::setPage(int value) {
  const int n = PlayerCount();
  // Past the end goes to 0, with no modulo: with 4 entries, 4 and 9 both give 0, and -1 gives 3,
  // the placeholder.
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
  // A page left in the middle of a hit starts over from the first idle.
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
}

void UITitle::Prev() {
  setPage(m_page - 1);
}

void UITitle::ChooseLevel(int i) {
  if (!game) return;
  game->gameLevel = i;
  game->CreateLevel(i == 1);
}

void UITitle::ResetPlayer() {
  if (!playerStatus || !OnCharacterPage()) return;
  // The look of the page shown when the question is answered is the one asked about.
  auto reset = [self = Ref<UITitle>(this)] {
    // Checked again, because by the time of the answer the title may be gone or the placeholder
    // showing.
    if (self && self->playerStatus && self->OnCharacterPage()) self->playerStatus->ResetAll();
  };
  if (m_resetConfirmUI) m_resetConfirmUI->Ask(reset);
  else reset();
}

void UITitle::ShowSettingUI() {
  if (game) game->setIsPause(true);
  if (m_settingsUI) m_settingsUI->SetActive(true);
}

void UITitle::OnFrame() {
  // A question over the title takes the taps; they poke no one behind it.
  const bool asking = (m_continueUI && m_continueUI->open()) || (m_resetConfirmUI && m_resetConfirmUI->open());
  const bool paused = (game && game->IsPause()) || asking;
  // A tap with an object selected in the event system belongs to the UI and is no poke.
  if (!paused && Input::pointerDown() && !EventSystem::currentSelectedGameObject() && OnCharacterPage()) {
    SetStatus(Status::Hit, HIT_START);
    PlayScreenSound(&AudioClipList::hitSound);
  }
  if (!playerStatus || !OnCharacterPage()) return;
  if (playerStatus->normalizedTime() < IDLE_END) return;
  // Idle0 hands over to a random one of the other two idles; those and a hit lead back to Idle0. A
  // hit starts at 0.5, so it has 0.4 of its length to play before IDLE_END.
  if (playerStatus->status() == Status::Idle0) SetStatus(Random::effects().Range(0, 2) == 1 ? Status::Idle1 : Status::Idle2);
  else SetStatus(Status::Idle0);
}

}  // namespace sp
