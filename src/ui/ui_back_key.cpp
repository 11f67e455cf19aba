/*
 * Turns one press of the back key into at most one action. OnFrame polls the key and calls Back,
 * which DescribeFields also registers by name; Back tries the open dialogs, then the level, then
 * the title, and returns at the first that takes the press.
 */
#include "ui/ui_back_key.h"

#include "core/app.h"
#include "core/game.h"
#include "levels/level.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_game_over.h"
#include "ui/ui_level_end.h"
#include "ui/ui_level_failed.h"
#include "ui/ui_reward_coin.h"
#include "ui/ui_settings.h"
#include "ui/ui_store.h"

namespace sp {

void UIBackKey::DescribeFields(Fields<UIBackKey>& f) {
  f.Field("m_dialogs", &UIBackKey::m_dialogs);
  f.Field("m_toTitle", &UIBackKey::m_toTitle);
  f.Field("m_leaveConfirm", &UIBackKey::m_leaveConfirm);
  f.Method("Back", &UIBackKey::Back);
}

void UIBackKey::OnFrame() {
  if (Input::GetKeyDown(Key::Back)) Back();
}

void UIBackKey::Back() {
  for (auto& dialog : m_dialogs) {
    // List order decides between open dialogs: with entries 0 and 2 active, only entry 0 gets the
    // press.
    if (!dialog || !dialog->activeInHierarchy()) continue;
    if (auto* q = dialog->GetComponent<UIConfirmDialog>()) q->No();
    else if (auto* s = dialog->GetComponent<UISettings>()) s->Close();
    else if (auto* s = dialog->GetComponent<UIStore>()) s->Close();
    else if (auto* r = dialog->GetComponent<UIRewardCoin>()) r->Close();  // ignored while coins fly
    else if (auto* e = dialog->GetComponent<UILevelEnd>()) e->BackTitle();  // ignored while coins fly
    else if (auto* f = dialog->GetComponent<UILevelFailed>()) f->BackTitle();
    else if (auto* g = dialog->GetComponent<UIGameOver>()) g->BackTitle();
    else Log::Warning("UIBackKey: \"{}\" is no dialog the back key knows how to close.", dialog->path());
    // Returns even if the dialog ignored the press, so nothing beneath an open dialog reacts.
    return;
  }
  if (!m_toTitle) return;
  Game* game = App::instance() ? App::instance()->game() : nullptr;
  if (!game) return;
  // A finish, once started, runs to its completed screen: leaving now would lose the pay.
  Level* level = game->level.get();
  if (level && level->finishing() && !game->isLeveEnd) return;
  if (level && !game->isLeveEnd) {
    // Comes before the paint question, so a press that closes a panel never asks about leaving.
    if (level->ClosePanel()) return;
    if (level->hasUnsavedPaint() && m_leaveConfirm) {
      // The callback holds a bare pointer, so the game must outlive the question.
      m_leaveConfirm->Ask([game] { game->ToTitle(); });
      return;
    }
  }
  game->ToTitle();
}

}  // namespace sp
