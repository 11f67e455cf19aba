/*
 * Plays a short timed scene in which a character and a randomly picked buyer meet. OnFirstFrame
 * draws the request into Game, shows it as pictures and activates one figure from each list.
 * OnFrame then moves through walking, idling and saluting, using the accumulated time and the
 * character's status as its state, while OnLateFrame keeps the camera level with the character.
 * ToMakeGoods hands over to Game, where the drawn indexes stay for Level1 to compare against.
 */
#include "levels/level_sold_cg.h"

#include "core/app.h"
#include "core/game.h"
#include "items/click_effect.h"
#include "levels/player_status.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"

namespace sp {

void LevelSoldCG::DescribeFields(Fields<LevelSoldCG>& f) {
  f.Field("m_camera", &LevelSoldCG::m_camera);
  f.Field("m_tapButton", &LevelSoldCG::m_tapButton);
  f.Field("m_tips", &LevelSoldCG::m_tips);
  f.Field("m_goods", &LevelSoldCG::m_goods);
  f.Field("m_decal", &LevelSoldCG::m_decal);
  f.Field("m_goodsList", &LevelSoldCG::m_goodsList);
  f.Field("m_decalList", &LevelSoldCG::m_decalList);
  f.Field("m_players", &LevelSoldCG::m_players);
  f.Field("m_npcs", &LevelSoldCG::m_npcs);
  f.Method("ToMakeGoods", &LevelSoldCG::ToMakeGoods);
}

void LevelSoldCG::OnCreated() { game = App::instance() ? App::instance()->game() : nullptr; }

void LevelSoldCG::OnFirstFrame() {
  // Must run before InitGoods, which turns the drawn indexes into pictures and a color.
  RandomGoods();
  InitGoods();
  InitPlayer();
  InitNpcs();
  if (game) game->setIsPause(false);
}

int LevelSoldCG::PictureCount(const std::vector<Custom::SpriteArray>& lists) const {
  const int index = game ? game->playerIndex : 0;
  // A character without a list counts as 0 pictures.
  return index >= 0 && size_t(index) < lists.size() ? int(lists[size_t(index)].list.size()) : 0;
}

void LevelSoldCG::RandomGoods() {
  if (!game) return;
  Random& r = Random::request();
  game->goodsRan = r.Range(0, PictureCount(m_goodsList));
  // The lower bound of 4 keeps the first four colors, 0 to 3, out of the request.
  game->colorRan = r.Range(4, int(game->colors.size()));
  game->decalRan = r.Range(0, PictureCount(m_decalList));
  Log::Info(kRequestLog, game->goodsRan, game->colorRan, game->decalRan);
}

void LevelSoldCG::InitGoods() {
  if (!game) return;
  const int index = game->playerIndex;
  // Both lists must cover the character; otherwise neither picture is set.
  const bool has = index >= 0 && size_t(index) < m_goodsList.size() && size_t(index) < m_decalList.size();
  if (!has) {
    Log::Error("Sale scene {} has no request pictures for character {}", sceneObject().path(), index);
    return;
  }
  if (m_goods) {
    m_goods->setSprite(m_goodsList[size_t(index)][game->goodsRan]);
    if (size_t(game->colorRan) < game->colors.size()) m_goods->setColor(game->colors[size_t(game->colorRan)]);
  }
  if (m_decal) m_decal->setSprite(m_decalList[size_t(index)][game->decalRan]);
}

void LevelSoldCG::InitPlayer() {
  const int index = game ? game->playerIndex : 0;
  playerStatus = index >= 0 && size_t(index) < m_players.size() ? m_players[size_t(index)] : Ref<PlayerStatus>{};
  player = playerStatus ? &playerStatus->sceneObject() : nullptr;
  for (size_t i = 0; i < m_players.size(); ++i)
    if (m_players[i]) m_players[i]->sceneObject().SetActive(int(i) == index);
}

void LevelSoldCG::InitNpcs() {
  const int k = Random::request().Range(0, int(m_npcs.size()));
  // With no buyers the test fails and npcStatus stays null, which makes OnFrame return at once.
  npcStatus = size_t(k) < m_npcs.size() ? m_npcs[size_t(k)] : Ref<PlayerStatus>{};
  npc = npcStatus ? &npcStatus->sceneObject() : nullptr;
  for (size_t i = 0; i < m_npcs.size(); ++i)
    if (m_npcs[i]) m_npcs[i]->sceneObject().SetActive(int(i) == k);
}

void LevelSoldCG::OnFrame() {
  if (!player || !npc || !playerStatus || !npcStatus) return;
  using Status = PlayerStatus::Status;
  const float dt = Time::deltaTime();
  // Each figure moves by dt per frame, so the walk covers about 3 units at any frame rate: 150
  // frames of 0.02 seconds add up to 3.
  if (time < 3) {
    time += dt;
    player->transform().Translate(Vector3(dt, 0, 0));
    npc->transform().Translate(Vector3(-dt, 0, 0));
    return;
  }
  if (time < 4) {
    time += dt;
    // The status test makes the turn and the switch to Idle happen once, while the time keeps
    // running towards 4.
    if (playerStatus->status() != Status::Idle) {
      playerStatus->setStatus(Status::Idle);
      player->transform().setEulerAngles(Vector3(0, 0, 0));
      npcStatus->setStatus(Status::Idle);
      npc->transform().setEulerAngles(Vector3(0, 180, 0));
    }
    return;
  }
  if (playerStatus->status() != Status::Salute) {
    playerStatus->setStatus(Status::Salute);
    npcStatus->setStatus(Status::Salute);
    // Leaves the frame here, so normalizedTime is first read on a later frame, after the salute
    // has been set.
    return;
  }
  // Holds the salute at 40 percent of its length. Once the character is paused this branch is
  // skipped, so the button and tips are not activated again.
  if (!playerStatus->isPaused() && playerStatus->normalizedTime() >= 0.4f) {
    playerStatus->Stop();
    if (m_tapButton) m_tapButton->SetActive(true);
    if (m_tips) m_tips->SetActive(true);
  }
  // Tested apart from the character, since the two animations may pass 0.4 on different frames.
  if (!npcStatus->isPaused() && npcStatus->normalizedTime() >= 0.4f) npcStatus->Stop();
}

void LevelSoldCG::OnLateFrame() {
  if (!m_camera || !player) return;
  Transform& c = m_camera->transform();
  const Vector3 p = c.position();
  // Runs after OnFrame has moved the character and copies x alone, keeping the camera's own height
  // and depth.
  c.setPosition(Vector3(player->transform().position().x, p.y, p.z));
}

void LevelSoldCG::ToMakeGoods() {
  PlayClickEffect();
  if (game) game->CreateLevel(false);
}

}  // namespace sp
