/*
 * Runs the workshop: step 0 picks the goods, 1 sprays, 2 pens, 3 picks a decal, and 4 stages the
 * finish. Choosing goods or a decal, ending a stroke, undo and reset all end in RefreshOrderCard,
 * which rates the goods against the request held in the game. Next uses the same rating at the
 * finish, stores it in rates and starts two timed tasks, the later of which calls GameWin. A decal
 * needs goods to go on, so both OnFirstFrame and RestoreJob select the goods first.
 */
#include "levels/level1.h"

#include "audio/audio_clip_list.h"
#include "audio/audio_manager.h"
#include "core/app.h"
#include "core/game.h"
#include "items/color_item_list.h"
#include "items/item.h"
#include "items/item_list.h"
#include "items/palette_names.h"
#include "levels/goods.h"
#include "levels/saved_job.h"
#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "painting/stroke_history.h"
#include "platform/core/log.h"
#include "platform/paint/paint_canvas.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/image.h"
#include "ui/ui_level_end.h"
#include "ui/ui_order_card.h"

namespace sp {

namespace {
void PlayAtCamera(const std::shared_ptr<AudioClip>& (AudioClipList::*clip)() const) {
  // The accessor is called only once the app, its manager and its clip list are known to exist;
  // otherwise no sound plays.
  App* app = App::instance();
  if (app && app->audioManager() && app->audioList()) app->audioManager()->PlayEffectAtMainCamera((app->audioList()->*clip)());
}
}  // namespace

void Level1::DescribeFields(Fields<Level1>& f) {
  f.Inherit<Level>();
  f.Field("m_goodsListUI", &Level1::m_goodsListUI);
  f.Field("m_decalListUI", &Level1::m_decalListUI);
  f.Field("m_resetButton", &Level1::m_resetButton);
  f.Field("m_controlUI", &Level1::m_controlUI);
  f.Field("m_endEffect", &Level1::m_endEffect);
  f.Field("m_orderCard", &Level1::m_orderCard);
  f.Field("m_decalList", &Level1::m_decalList);
  f.Field("m_goodsArray", &Level1::m_goodsArray);
  f.Method("Next", &Level1::Next);
  f.Method("Prev", &Level1::Prev);
  f.Method("ResetGoods", &Level1::ResetGoods);
  f.Method("Undo", &Level1::Undo);
}

void Level1::OnCreated() {
  Level::OnCreated();
  const int index = game ? game->playerIndex : 0;
  if (index >= 0 && size_t(index) < m_goodsArray.size()) goodsList = m_goodsArray[size_t(index)].list;
  else Log::Error("Workshop level {} has no goods for character {}", sceneObject().path(), index);
  if (m_goodsListUI) m_goodsListUI->selectedCallback = [this](int i) { SelectedGoods(i); };
  if (m_decalListUI) m_decalListUI->selectedCallback = [this](int i) { SelectedDecal(i); };
  if (m_goodsListUI) m_goodsListUI->HideEntriesBeyond(int(goodsList.size()));
  if (m_decalListUI) {
    const bool has = index >= 0 && size_t(index) < m_decalList.size();
    m_decalListUI->HideEntriesBeyond(has ? int(m_decalList[size_t(index)].list.size()) : 0);
  }
  // Replaces the base default of 6 before OnFirstFrame sets the first step, because setStep clamps
  // to it and finishing() compares with it.
  MAX_STEP = 4;
}

void Level1::OnFirstFrame() {
  Level::OnFirstFrame();
  setStep(0);
  SelectedGoods(0);
  // Runs after Level::OnFirstFrame, when the palettes have been built with their items to mark.
  MarkRequest();
  if (m_orderCard) FillOrderCard(*m_orderCard);
  RefreshOrderCard();
}

void Level1::MarkRequest() {
  const BuyerRequest r = request();
  if (m_goodsListUI) m_goodsListUI->MarkRequested(r.goods);
  if (m_decalListUI) m_decalListUI->MarkRequested(r.decal);
  if (m_sprayListUI) m_sprayListUI->MarkRequested(r.color);
  if (m_penListUI) m_penListUI->MarkRequested(r.color);
}

namespace {
// The card names and pictures a list entry as the list does.
void FillFromEntry(UIOrderCard& card, UIOrderCard::Part part, const Item* entry, bool wanted) {
  const AccessibleLabel* label = entry ? entry->sceneObject().GetComponent<AccessibleLabel>() : nullptr;
  card.SetPart(part, wanted, label ? label->label(false) : "", label ? label->label(true) : "");
  if (wanted) card.SetPicture(part, entry && entry->m_icon ? entry->m_icon->sprite() : nullptr);
}
}  // namespace

void Level1::FillOrderCard(UIOrderCard& card) const {
  const BuyerRequest r = request();
  FillFromEntry(card, UIOrderCard::GOODS, m_goodsListUI ? m_goodsListUI->ItemOf(r.goods) : nullptr, r.goods >= 0);
  FillFromEntry(card, UIOrderCard::DECAL, m_decalListUI ? m_decalListUI->ItemOf(r.decal) : nullptr, r.decal >= 0);
  card.SetPart(UIOrderCard::COLOR, r.color >= 0, PaletteNames::Name(r.color, false), PaletteNames::Name(r.color, true));
  if (r.color >= 0 && game && size_t(r.color) < game->colors.size()) card.SetTint(UIOrderCard::COLOR, game->colors[size_t(r.color)]);
}

void Level1::ShowRating(UIOrderCard& card, const GoodsRating& rating) {
  card.SetDone(UIOrderCard::GOODS, rating.goods);
  card.SetDone(UIOrderCard::COLOR, rating.color);
  card.SetDone(UIOrderCard::DECAL, rating.decal);
}

void Level1::RefreshOrderCard() {
  if (m_orderCard) ShowRating(*m_orderCard, RateGoods());
}

void Level1::OnStrokeEnded() { RefreshOrderCard(); }

// Level::Undo is not virtual; this version hides it for callers that hold a Level1, and adds the
// refresh because the labels on the canvas may have changed.
void Level1::Undo() {
  Level::Undo();
  RefreshOrderCard();
}

void Level1::SelectedGoods(int index) {
  // A rejected index leaves the previous goods, its canvas and its decal in place.
  if (index < 0 || size_t(index) >= goodsList.size() || !goodsList[size_t(index)]) {
    Log::Error("Workshop level {} has no goods object {}; the choice is ignored", sceneObject().path(), index);
    return;
  }
  goods = goodsList[size_t(index)];
  goodsIndex = index;
  canvasObj = &goods->sceneObject();
  for (size_t i = 0; i < goodsList.size(); ++i) Show(goodsList[i], int(i) == index);
  RefreshOrderCard();
}

void Level1::SelectedSprayColor(int index, Color color) {
  Level::SelectedSprayColor(index, color);
  // Only the spray palette records its index here. The rating does not use it; it reads the labels
  // on the canvas.
  curColorIndex = index;
}

void Level1::SelectedDecal(int index) {
  // A decal chosen before any goods has nothing to go on.
  if (!goods) return;
  std::shared_ptr<Texture> texture;
  if (index >= 0) {
    const int player = game ? game->playerIndex : 0;
    if (player >= 0 && size_t(player) < m_decalList.size()) texture = m_decalList[size_t(player)][index];
  }
  goods->SetDecal(texture);
  // Without a texture the decal counts as none, so the rating goes by what was put on the goods,
  // not by the index asked for.
  goods->decal = texture ? index : -1;
  RefreshOrderCard();
}

GoodsRating Level1::RateGoods() const {
  PaintCanvas* c = goods ? goods->canvas() : nullptr;
  const std::array<uint32_t, 256> counts = c ? c->LabelCounts(0) : std::array<uint32_t, 256>{};
  // -1 marks missing goods or a missing decal. Without a canvas the counts are all 0, as for goods
  // with no paint.
  return GoodsRating::Of(request(), goods ? goodsIndex : -1, counts, goods ? goods->decal : -1);
}

BuyerRequest Level1::request() const {
  if (!game) return {};
  return {game->goodsRan, game->colorRan, game->decalRan};
}

void Level1::setStep(int value) {
  Level::setStep(value);
  const int s = m_step;
  if (mousePainter) mousePainter->setEnabled(s == 1 || s == 2);
  Show(m_sprayListUI, s == 1);
  Show(m_penListUI, s == 2);
  Show(m_goodsListUI, s == 0);
  if (!m_brushs.empty()) Show(m_brushs[0], s == 1);
  if (m_brushs.size() > 1) Show(m_brushs[1], s == 2);
  Show(m_decalListUI, s == 3);
  Show(m_resetButton, s == 1 || s == 2);
  ShowUndo(s == 1 || s == 2);
  // The decal stays hidden through the painting steps and shows from step 3, also after Prev and
  // Next.
  if (goods) goods->SetDecalActive(m_step > 2);
  if (s == 1) SetPaintTool(0, 0.03f);
  else if (s == 2) SetPaintTool(1, 0.005f);
  Show(m_prevButton, m_step > 0);
}

void Level1::Next() {
  setStep(step() + 1);
  if (step() < MAX_STEP) {
    Interstitial();
    return;
  }
  // What the buyer gets is what the player made, judged once now.
  const GoodsRating rating = RateGoods();
  // LevelCompleted counts these two seconds later: goods and decal right but color wrong gives
  // {true, false, true}, two flags and rate 1.
  rates = {rating.goods, rating.color, rating.decal};
  Log::Info("{}", rating.LogLine(request()));
  if (UIOrderCard* verdict = m_missionCompletedUI ? m_missionCompletedUI->verdict() : nullptr) {
    FillOrderCard(*verdict);
    ShowRating(*verdict, rating);
  }
  if (goods) {
    goods->HidePlatform();
    // Takes back the turn the player gave the goods by dragging, so the photo shows them straight.
    goods->transform().setEulerAngles(Vector3(0, 0, 0));
  }
  Show(m_controlUI, false);
  if (m_camera) {
    m_camera->transform().setEulerAngles(Vector3(90, 0, 0));
    // A pitch of 90 degrees looks straight down from 2.8 above the goods; DelayShowCompletedUI
    // later lowers the camera by 0.8 to 2.0.
    if (goods) m_camera->transform().setPosition(goods->transform().position() + Vector3(0, 2.8f, 0));
  }
  Show(m_endEffect, true);
  PlayAtCamera(&AudioClipList::fireworksSound);
  StartTask(DelayPlayPhotoSound());
  // Both tasks start now and wait on their own, so the photo sound comes at 1 second and the win
  // at 2, not at 3.
  StartTask(DelayShowCompletedUI());
}

Task Level1::DelayPlayPhotoSound() {
  co_await Seconds(1);
  PlayAtCamera(&AudioClipList::photo);
}

Task Level1::DelayShowCompletedUI() {
  co_await Seconds(2);
  // The camera moves before GameWin, since that leads to LevelCompleted, which captures the photo.
  if (m_camera) m_camera->transform().setPosition(m_camera->transform().position() - Vector3(0, 0.8f, 0));
  if (game) game->GameWin();
}

void Level1::Prev() {
  setStep(step() - 1);
  Interstitial();
}

void Level1::ResetGoods() {
  if (m_step != 1 && m_step != 2) return;
  AskReset([self = Ref<Level1>(this)] {
    if (!self) return;
    if (self->goods) self->goods->ResetPaint();
    self->history->Clear();
    self->RefreshOrderCard();
  });
}

// ---- the job in progress ----------------------------------------------------------------------

void Level1::SaveJob(SavedJob& job) {
  Level::SaveJob(job);
  job.SetChoice("goods", goodsIndex);
  job.SetChoice("decal", goods ? goods->decal : -1);
  job.SetChoice("color", curColorIndex);
  // The request too: the sale scene that drew it is not played again.
  job.SetChoice("goodsRan", game ? game->goodsRan : 0);
  job.SetChoice("colorRan", game ? game->colorRan : 0);
  job.SetChoice("decalRan", game ? game->decalRan : 0);
  // Only the chosen goods' canvas is saved; paint on other goods is not part of the job.
  job.AddCanvas("goods", goods ? goods->canvas() : nullptr);
}

bool Level1::RestoreJob(const SavedJob& job) {
  const int index = job.Choice("goods", -1);
  if (index < 0 || size_t(index) >= goodsList.size() || !goodsList[size_t(index)]) return false;
  if (game) {
    // Missing entries keep the request the game holds. This precedes SelectedGoods, which rates
    // against the request at once.
    game->goodsRan = job.Choice("goodsRan", game->goodsRan);
    game->colorRan = job.Choice("colorRan", game->colorRan);
    game->decalRan = job.Choice("decalRan", game->decalRan);
  }
  if (m_goodsListUI) m_goodsListUI->setSelectedIndex(index);
  SelectedGoods(index);
  curColorIndex = job.Choice("color", curColorIndex);
  const int decal = job.Choice("decal", -1);
  if (m_decalListUI) m_decalListUI->setSelectedIndex(decal);
  SelectedDecal(decal);
  if (!Level::RestoreJob(job)) return false;
  const bool restored = job.RestoreCanvas("goods", goods ? goods->canvas() : nullptr);
  // The color tick depends on the canvas, so the card is refreshed once more after it is back,
  // even when restoring failed.
  RefreshOrderCard();
  return restored;
}

std::vector<PaintCanvas*> Level1::PaintTargets() const {
  PaintCanvas* c = goods ? goods->canvas() : nullptr;
  if (!c) return {};
  return {c};
}

}  // namespace sp
