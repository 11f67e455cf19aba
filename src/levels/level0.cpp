/*
 * Drives the dressing of one character through steps 0 to 5, with setStep choosing the lists,
 * brushes and buttons for each. OnCreated picks the character by game->playerIndex and connects
 * the lists, OnFirstFrame enters step 0, and Next and Prev move on from there. Choices and resets
 * are passed to PlayerStatus, while PaintTargets names the canvases that take paint at the moment.
 */
#include "levels/level0.h"

#include "core/game.h"
#include "items/click_effect.h"
#include "items/color_item_list.h"
#include "items/item_list.h"
#include "levels/player.h"
#include "levels/player_status.h"
#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "painting/stroke_history.h"
#include "platform/core/log.h"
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
  // The character is resolved first, because the selected indexes and entry counts below are read
  // from it.
  InitPlayer();
  if (game) {
    if (m_neckDecorationList) m_neckDecorationList->setSelectedIndex(player && player->player() ? player->player()->curNeckDecorationIndex : game->curNeckDecorationIndex());
    if (m_headDecorationList) m_headDecorationList->setSelectedIndex(player && player->player() ? player->player()->curHeadDecorationIndex : game->curHeadDecorationIndex());
  }
  // Attached after the initial selection, so making that selection does not run the handlers
  // through these callbacks.
  if (m_neckDecorationList) m_neckDecorationList->selectedCallback = [this](int i) { SelectedNeckDecoration(i); };
  if (m_headDecorationList) m_headDecorationList->selectedCallback = [this](int i) { SelectedHeadDecoration(i); };
  if (Player* model = player ? player->player() : nullptr) {
    if (m_neckDecorationList) m_neckDecorationList->HideEntriesBeyond(model->neckCount());
    if (m_headDecorationList) m_headDecorationList->HideEntriesBeyond(model->headCount());
  }
}

void Level0::InitPlayer() {
  const int index = game ? game->playerIndex : 0;
  // An index outside m_players leaves player null, and the other methods test for that before
  // using it.
  player = index >= 0 && size_t(index) < m_players.size() ? m_players[size_t(index)] : Ref<PlayerStatus>{};
  if (!player) Log::Error("Dress-up level {} has no character {}", sceneObject().path(), index);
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
  // Read back after the base call, so the display follows the stored step and not the raw
  // argument.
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
    // The mark is stored as the tips appear, so a later visit to step 4 does not show them again.
    Preferences::instance().SetInt(kTipsKey, 1);
    Show(m_tips, true);
  }
  if (spray) SetPaintTool(0, 0.03f);
  else if (pen) SetPaintTool(1, 0.005f);
  Show(m_prevButton, m_step > 0);
  if (player) {
    // A decoration appears from its own choosing step on: at step 2 the neck piece shows and the
    // head piece is still hidden.
    player->HideNeckDecorations(m_step < 2);
    player->HideHeadDecorations(m_step < 3);
    // Comes after the two calls above, because Player switches colliders just on decorations that
    // are active at that moment.
    if (player->player()) player->player()->setDecorationPaintEnable(m_step > 3);
  }
}

void Level0::Next() {
  PlayClickEffect();
  setStep(step() + 1);
  if (step() >= MAX_STEP) {
    if (player) player->Save();
    if (game) game->ToTitle();
  }
  Interstitial();
}

void Level0::Prev() {
  PlayClickEffect();
  setStep(step() - 1);
  Interstitial();
}

void Level0::ResetPlayer() {
  PlayClickEffect();
  if (!player) return;
  // Steps 0 and 1 reset the skin, 4 and 5 the decorations; 2 and 3 leave paint and history alone.
  if (m_step < 2) player->ResetPaint();
  else if (m_step > 3) player->ResetDecorations();
  else return;
  // The recorded strokes belong to paint that has just been wiped, so they go too.
  history->Clear();
}

void Level0::HideTips() {
  Show(m_tips, false);
  PlayClickEffect();
}

std::vector<PaintCanvas*> Level0::PaintTargets() const {
  if (!player || !player->player()) return {};
  return player->player()->paintTargets();
}

}  // namespace sp
