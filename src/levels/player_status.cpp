/*
 * Keeps one child model per animation status, shows the one that matches, and dresses them alike.
 * OnCreated picks the model, notes its skin as the fallback, then InitPlayers puts the look stored
 * in Game on each model. Decoration choices go to the current model, while hiding and resetting
 * reach them all. Save passes the current model's look back to Game.
 */
#include "levels/player_status.h"

#include "core/app.h"
#include "core/func_utils.h"
#include "core/game.h"
#include "levels/player.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"

namespace sp {

void PlayerStatus::DescribeFields(Fields<PlayerStatus>& f) {
  f.Field("m_statusList", &PlayerStatus::m_statusList);
  f.Field("m_status", &PlayerStatus::m_status);
  f.Field("m_childs", &PlayerStatus::m_childs);
}

// m_statusList and m_childs are parallel: entry i of one belongs to entry i of the other, and a
// child past the end of the status list is hidden. If no entry matches, every child is hidden
// while m_player and m_curAnim still point to the earlier model.
void PlayerStatus::setStatus(Status value) {
  m_status = value;
  for (size_t i = 0; i < m_childs.size(); ++i) {
    SceneObject* child = m_childs[i].get();
    if (!child) continue;
    const bool match = i < m_statusList.size() && m_statusList[i] == value;
    if (match) {
      m_player = child->GetComponent<Player>();
      m_curAnim = child->GetComponentInChildren<Animator>(true);
    }
    child->SetActive(match);
  }
}

// Without an animator this is 0, so a caller waiting for a later point keeps waiting.
float PlayerStatus::normalizedTime() const { return m_curAnim ? m_curAnim->normalizedTime() : 0; }

void PlayerStatus::setNormalizedTime(float v) {
  if (m_curAnim) m_curAnim->Play(m_curAnim->currentState(), 0, v);
}

void PlayerStatus::Stop() {
  // setStatus does not clear this flag, so isPaused stays true after a switch to another model.
  m_isPaused = true;
  if (m_curAnim) m_curAnim->setSpeed(0);
}

void PlayerStatus::OnCreated() {
  // The order matters: setStatus finds m_player, whose skin must be taken before InitPlayers puts
  // the saved one over it.
  setStatus(m_status);
  // The model's own skin is kept, not copied: a copy would be decoded again and uploaded in the
  // scene's first frame, and whoever paints the skin paints a copy of it anyway.
  if (m_player) orignSkinTexture = std::dynamic_pointer_cast<Texture>(m_player->skinTexture());
  // The cast gives null when the skin is no Texture; the converted copy made then belongs to this
  // object, and OnDestroyed destroys it.
  m_ownsOrignSkin = !orignSkinTexture && m_player;
  if (m_ownsOrignSkin) orignSkinTexture = FuncUtils::TextureToTexture2D(m_player->skinTexture());
  InitPlayers();
}

void PlayerStatus::InitPlayers() {
  Game* game = App::instance() ? App::instance()->game() : nullptr;
  curSkinTexture = game ? game->curSkinTexture() : nullptr;
  curNeckDecorationTexture = game ? game->curNeckDecorationTexture() : nullptr;
  curHeadDecorationTexture = game ? game->curHeadDecorationTexture() : nullptr;
  players.clear();
  for (auto& child : m_childs) {
    Player* p = child ? child->GetComponent<Player>() : nullptr;
    if (!p) continue;
    p->setSkinTexture(curSkinTexture ? curSkinTexture : orignSkinTexture);
    // -1 stands for no decoration and passes the two checks below untouched.
    p->curNeckDecorationIndex = game ? game->curNeckDecorationIndex() : -1;
    p->curHeadDecorationIndex = game ? game->curHeadDecorationIndex() : -1;
    // A stored number the model has no decoration for (older content, a damaged store) is none.
    if (p->curNeckDecorationIndex >= 0 && !p->neckRenderer(p->curNeckDecorationIndex)) {
      Log::Warning("Saved neck decoration {} is not in {}'s set; wearing none", p->curNeckDecorationIndex, child->path());
      p->curNeckDecorationIndex = -1;
    }
    if (p->curHeadDecorationIndex >= 0 && !p->headRenderer(p->curHeadDecorationIndex)) {
      Log::Warning("Saved head decoration {} is not in {}'s set; wearing none", p->curHeadDecorationIndex, child->path());
      p->curHeadDecorationIndex = -1;
    }
    p->InitNeckDecorations(curNeckDecorationTexture);
    p->InitHeadDecorations(curHeadDecorationTexture);
    players.emplace_back(p);
  }
}

void PlayerStatus::SelectedNeckDecoration(int index) {
  // Save writes this copy of the number, not the one on the model.
  curNeckDecorationIndex = index;
  if (m_player) m_player->SelectedNeckDecoration(index);
}

void PlayerStatus::SelectedHeadDecoration(int index) {
  curHeadDecorationIndex = index;
  if (m_player) m_player->SelectedHeadDecoration(index);
}

void PlayerStatus::HideNeckDecorations(bool hide) {
  // players includes the hidden models, so the setting still holds after the next setStatus.
  for (auto& p : players)
    if (p) p->HideNeckDecorations(hide);
}

void PlayerStatus::HideHeadDecorations(bool hide) {
  for (auto& p : players)
    if (p) p->HideHeadDecorations(hide);
}

void PlayerStatus::ResetPaint() {
  for (auto& p : players)
    if (p) p->ResetPaint();
}

void PlayerStatus::ResetDecorations() {
  for (auto& p : players)
    if (p) p->ResetDecorations();
}

void PlayerStatus::Save() {
  Game* game = App::instance() ? App::instance()->game() : nullptr;
  if (!game || !m_player) return;
  game->setCurNeckDecorationIndex(curNeckDecorationIndex);
  game->setCurHeadDecorationIndex(curHeadDecorationIndex);
  game->setCurSkinTexture(FuncUtils::TextureToTexture2D(m_player->skinTexture()));
  game->setCurNeckDecorationTexture(FuncUtils::TextureToTexture2D(m_player->neckDecorationTexture()));
  game->setCurHeadDecorationTexture(FuncUtils::TextureToTexture2D(m_player->headDecorationTexture()));
}

void PlayerStatus::ResetAll() {
  curNeckDecorationIndex = -1;
  curHeadDecorationIndex = -1;
  for (auto& p : players)
    if (p) p->ResetAll(orignSkinTexture, -1, -1);
  // Comes last because Save reads the skin back from the current model, which must be reset by
  // then.
  Save();
}

void PlayerStatus::OnDestroyed() {
  if (!m_ownsOrignSkin) orignSkinTexture.reset();  // the model's, not ours to destroy
  for (auto* t : {&orignSkinTexture, &curSkinTexture, &curNeckDecorationTexture, &curHeadDecorationTexture}) {
    // A borrowed skin was released above, so it is null here and is skipped.
    if (*t) (*t)->Destroy();
    t->reset();
  }
}

}  // namespace sp
