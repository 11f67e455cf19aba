/*
 * Walks a character through dressing up: steps 0 and 1 spray and pen the skin, 2 and 3 pick the
 * neck and head decoration, 4 and 5 paint with decoration painting on, and reaching 6 saves the
 * look and goes to the title. Next, Prev and RestoreJob all change the step through setStep, which
 * derives what is visible and which tool paints. InitPlayer chooses the PlayerStatus that the
 * selections, the reset and the saved job work on, so it runs in OnCreated before the lists take
 * their selection from it.
 */
#include "levels/level0.h"

#include "core/game.h"
#include "items/color_item_list.h"
#include "items/item_list.h"
#include "levels/player.h"
#include "levels/player_status.h"
#include "levels/saved_job.h"
#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "painting/stroke_history.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/paint/paint_canvas.h"
#include "platform/render/renderer.h"
#include "platform/scene/fields.h"
#include "platform/storage/preferences.h"

namespace sp {

void Level0::DescribeFields(Fields<Level0>& f) {
  f.Inherit<Level>();
  f.Field("m_neckDecorationList", &Level0::m_neckDecorationList);
  f.Field("m_headDecorationList", &Level0::m_headDecorationList);
  f.Field("m_resetButton", &Level0::m_resetButton);
  f.Field("m_tips", &Level0::m_tips);
  f.Field("m_players", &Level0::m_players);
  f.Method("Next", &Level0::Next);
  f.Method("Prev", &Level0::Prev);
  f.Method("ResetPlayer", &Level0::ResetPlayer);
  f.Method("HideTips", &Level0::HideTips);
}

void Level0::OnCreated() {
  Level::OnCreated();
  InitPlayer();
  if (game) {
    // The worn decoration comes from the model, or from the game when there is no model. The
    // selection is set before the callbacks below are wired, so it cannot be sent back to the
    // player as a new choice.
    if (m_neckDecorationList) m_neckDecorationList->setSelectedIndex(player && player->player() ? player->player()->curNeckDecorationIndex : game->curNeckDecorationIndex());
    if (m_headDecorationList) m_headDecorationList->setSelectedIndex(player && player->player() ? player->player()->curHeadDecorationIndex : game->curHeadDecorationIndex());
  }
  if (m_neckDecorationList) m_neckDecorationList->selectedCallback = [this](int i) { SelectedNeckDecoration(i); };
  if (m_headDecorationList) m_headDecorationList->selectedCallback = [this](int i) { SelectedHeadDecoration(i); };
  if (Player* model = player ? player->player() : nullptr) {
    if (m_neckDecorationList) m_neckDecorationList->HideEntriesBeyond(model->neckCount());
    if (m_headDecorationList) m_headDecorationList->HideEntriesBeyond(model->headCount());
  }
}

void Level0::InitPlayer() {
  const int index = game ? game->playerIndex : 0;
  player = index >= 0 && size_t(index) < m_players.size() ? m_players[size_t(index)] : Ref<PlayerStatus>{};
  if (!player) Log::Error("Dress-up level {} has no character {}", sceneObject().path(), index);
  // The base class turns canvasObj during a rotation drag, so the drag rotates the character; null
  // leaves the drag without effect.
  canvasObj = player ? &player->sceneObject() : nullptr;
  for (size_t i = 0; i < m_players.size(); ++i) Show(m_players[i], int(i) == index);
}

void Level0::OnFirstFrame() {
  Level::OnFirstFrame();
  setStep(0);
}

void Level0::SelectedNeckDecoration(int index) {
  if (player) player->SelectedNeckDecoration(index);
}

void Level0::SelectedHeadDecoration(int index) {
  if (player) player->SelectedHeadDecoration(index);
}

void Level0::setStep(int value) {
  Level::setStep(value);
  // Read back after the clamp: Prev at step 0 asks for -1 and stays at 0.
  const int s = m_step;
  const bool spray = s == 0 || s == 4;
  const bool pen = s == 1 || s == 5;
  if (mousePainter) mousePainter->setEnabled(spray || pen);
  Show(m_sprayListUI, spray);
  Show(m_penListUI, pen);
  Show(m_neckDecorationList, s == 2);
  Show(m_headDecorationList, s == 3);
  if (!m_brushs.empty()) Show(m_brushs[0], spray);
  if (m_brushs.size() > 1) Show(m_brushs[1], pen);
  Show(m_resetButton, spray || pen);
  ShowUndo(spray || pen);
  if (m_step == 4 && Preferences::instance().GetInt(kTipsKey, 0) == 0) {
    // The flag is stored before the tip opens, so later visits to step 4 do not show it again.
    Preferences::instance().SetInt(kTipsKey, 1);
    Show(m_tips, true);
  }
  if (spray) SetPaintTool(0, 0.03f);
  else if (pen) SetPaintTool(1, 0.005f);
  Show(m_prevButton, m_step > 0);
  if (player) {
    // Neck decorations appear from step 2, head decorations from step 3, and decoration painting
    // is on from step 4.
    player->HideNeckDecorations(m_step < 2);
    player->HideHeadDecorations(m_step < 3);
    if (player->player()) player->player()->setDecorationPaintEnable(m_step > 3);
  }
}

void Level0::Next() {
  setStep(step() + 1);
  if (step() >= MAX_STEP) {
    if (player) player->Save();
    if (game) game->ToTitle();
  }
  Interstitial();
}

void Level0::Prev() {
  setStep(step() - 1);
  Interstitial();
}

void Level0::ResetPlayer() {
  // Steps 2 and 3 only choose decorations, so there is no paint to reset.
  if (!player || (m_step >= 2 && m_step <= 3)) return;
  // The step is read again on the answer: the one asked about is the one shown.
  AskReset([self = Ref<Level0>(this)] {
    // The dialog may be answered after the level or its character is gone.
    if (!self || !self->player) return;
    if (self->m_step < 2) self->player->ResetPaint();
    else if (self->m_step > 3) self->player->ResetDecorations();
    self->history->Clear();
  });
}

bool Level0::ClosePanel() {
  if (!m_tips || !m_tips->activeSelf()) return false;
  HideTips();
  return true;
}

void Level0::HideTips() {
  Show(m_tips, false);
}

namespace {
PaintCanvas* CanvasOf(Renderer* r) { return r ? r->GetComponent<PaintCanvas>() : nullptr; }
}  // namespace

void Level0::SaveJob(SavedJob& job) {
  Level::SaveJob(job);
  Player* model = player ? player->player() : nullptr;
  if (!model) return;
  job.SetChoice("neck", model->curNeckDecorationIndex);
  job.SetChoice("head", model->curHeadDecorationIndex);
  job.AddCanvas("body", CanvasOf(model->bodyRenderer()));
  job.AddCanvas("neck", CanvasOf(model->neckRenderer(model->curNeckDecorationIndex)));
  job.AddCanvas("head", CanvasOf(model->headRenderer(model->curHeadDecorationIndex)));
}

bool Level0::RestoreJob(const SavedJob& job) {
  Player* model = player ? player->player() : nullptr;
  if (!model || (game && job.playerIndex != game->playerIndex)) return false;
  const int neck = job.Choice("neck", -1), head = job.Choice("head", -1);
  // -1 stands for no decoration, so with four neck entries -1 to 3 pass. The check comes before
  // any change, so a job whose choices the model lacks leaves the level untouched.
  if (neck < -1 || neck >= model->neckCount() || head < -1 || head >= model->headCount()) return false;
  // Choices before the step, so the lists the step shows open on them.
  if (m_neckDecorationList) m_neckDecorationList->setSelectedIndex(neck);
  if (m_headDecorationList) m_headDecorationList->setSelectedIndex(head);
  SelectedNeckDecoration(neck);
  SelectedHeadDecoration(head);
  if (!Level::RestoreJob(job)) return false;
  bool fits = job.RestoreCanvas("body", CanvasOf(model->bodyRenderer()));
  // The call stands left of && so that each chosen canvas is restored even when an earlier one
  // failed; fits still ends false.
  if (neck >= 0) fits = job.RestoreCanvas("neck", CanvasOf(model->neckRenderer(neck))) && fits;
  if (head >= 0) fits = job.RestoreCanvas("head", CanvasOf(model->headRenderer(head))) && fits;
  return fits;
}

std::vector<PaintCanvas*> Level0::PaintTargets() const {
  if (!player || !player->player()) return {};
  return player->player()->paintTargets();
}

}  // namespace sp
