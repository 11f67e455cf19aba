/*
 * Picks what a buyer asks for, shows it with prices and plays the meeting of the two figures. The
 * first frame draws a request into Game as three numbers, reads it back to fill the pictures, then
 * chooses the figures to show. After that OnFrame runs on one clock and the player's status: walk,
 * idle, salute, freeze. Freezing the player's salute reveals the tap button, and ToMakeGoods asks
 * Game for the next level.
 */
#include "levels/level_sold_cg.h"

#include <fmt/format.h>

#include <array>

#include "core/app.h"
#include "core/game.h"
#include "core/game_settings.h"
#include "items/item_type.h"
#include "items/palette_names.h"
#include "levels/player_status.h"
#include "painting/brush_type.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/scene/fields.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sp {

void LevelSoldCG::DescribeFields(Fields<LevelSoldCG>& f) {
  f.Field("m_camera", &LevelSoldCG::m_camera);
  f.Field("m_tapButton", &LevelSoldCG::m_tapButton);
  f.Field("m_tips", &LevelSoldCG::m_tips);
  f.Field("m_goods", &LevelSoldCG::m_goods);
  f.Field("m_decal", &LevelSoldCG::m_decal);
  f.Field("m_colorName", &LevelSoldCG::m_colorName);
  f.Field("m_goodsPrice", &LevelSoldCG::m_goodsPrice);
  f.Field("m_decalPrice", &LevelSoldCG::m_decalPrice);
  f.Field("m_goodsList", &LevelSoldCG::m_goodsList);
  f.Field("m_decalList", &LevelSoldCG::m_decalList);
  f.Field("m_players", &LevelSoldCG::m_players);
  f.Field("m_npcs", &LevelSoldCG::m_npcs);
  f.Method("ToMakeGoods", &LevelSoldCG::ToMakeGoods);
}

void LevelSoldCG::OnCreated() { game = App::instance() ? App::instance()->game() : nullptr; }

void LevelSoldCG::OnFirstFrame() {
  // The draw must come first: InitGoods shows the numbers RandomGoods leaves in Game.
  RandomGoods();
  InitGoods();
  InitPlayer();
  InitNpcs();
  if (game) game->setIsPause(false);
}

// A character index outside the lists counts as no pictures, so RandomGoods leaves that part out
// instead of reading past the end.
int LevelSoldCG::PictureCount(const std::vector<Custom::SpriteArray>& lists) const {
  const int index = game ? game->playerIndex : 0;
  return index >= 0 && size_t(index) < lists.size() ? int(lists[size_t(index)].list.size()) : 0;
}

// Reads game unchecked, as do ColorPrice and DecalPrice; RandomGoods and InitGoods return early
// without a game, before they call them.
int LevelSoldCG::GoodsPrice(int number) const { return game->GetGoodsItemUnlock(number) ? 0 : GameSettings::UNLOCK_GOODS_COIN; }

// Both palettes paint the goods, so a color unlocked in either is owned.
int LevelSoldCG::ColorPrice(int index) const {
  const bool owned = game->GetColorItemUnlock(int(BrushType::Spray), index) || game->GetColorItemUnlock(int(BrushType::Pen), index);
  return owned ? 0 : GameSettings::UNLOCK_COLOR_COIN;
}

int LevelSoldCG::DecalPrice(int number) const {
  return game->GetDcorationItemUnlock(int(ItemType::DecorationDecal), number) ? 0 : GameSettings::UNLOCK_DECORATION_COIN;
}

namespace {
struct Option {
  int number{-1};
  int price{0};  // 0: owned
};
}  // namespace

void LevelSoldCG::RandomGoods() {
  if (!game) return;
  const int p = game->playerIndex;
  // Pairs the numbers from the first bound up to, but not including, the second with their prices.
  // An empty range still gives one entry, -1 at price 0; without it the nested loops below would
  // build no request at all.
  auto part = [&](const char* what, int from, int to, auto price) {
    std::vector<Option> options;
    for (int n = from; n < to; ++n) options.push_back({n, price(n)});
    if (options.empty()) {
      Log::Error("Sale scene {} has no {} for character {}; the request leaves it out (-1)", sceneObject().path(), what, p);
      options.push_back({});
    }
    return options;
  };
  const auto goods = part("goods pictures", 0, PictureCount(m_goodsList), [this](int n) { return GoodsPrice(n); });
  // A palette of 10 colors offers 4 to 9; with four or fewer the range is empty and the color
  // becomes -1.
  const auto colors = part("colors past the first four", kFirstRequestedColor, int(game->colors.size()), [this](int n) { return ColorPrice(n); });
  const auto decals = part("decal pictures", 0, PictureCount(m_decalList), [this](int n) { return DecalPrice(n); });

  // Every request the player can meet now, in one list, so a single draw picks among them evenly.
  const int budget = game->coin() + GameSettings::REWARD_COIN;
  std::vector<std::array<int, 3>> meetable, all;
  for (const Option& g : goods)
    for (const Option& c : colors)
      for (const Option& d : decals) {
        all.push_back({g.number, c.number, d.number});
        // Each comparison adds 0 or 1. Say the budget is 150: one part locked at 120 passes, one
        // at 160 fails, and two locked parts fail at any price.
        const int locked = (g.price > 0) + (c.price > 0) + (d.price > 0);
        if (locked <= 1 && g.price + c.price + d.price <= budget) meetable.push_back(all.back());
      }
  // The fallback list holds at least one request, because part never returns an empty list, so
  // there is something to index below.
  if (meetable.empty()) {
    Log::Warning("Character {} owns too little for any request it could meet; the buyer asks for anything", p);
    meetable = all;
  }
  const std::array<int, 3>& request = meetable[size_t(Random::request().Range(0, int(meetable.size())))];
  game->goodsRan = request[0];
  game->colorRan = request[1];
  game->decalRan = request[2];
  Log::Info(kRequestLog, game->goodsRan, game->colorRan, game->decalRan);
}

// Price 0 means owned: the tag is hidden and its old text stays. Otherwise the shown amount and
// the accessible label are set together so that they agree.
void LevelSoldCG::ShowPrice(SceneObject* tag, int price) {
  if (!tag) return;
  tag->SetActive(price > 0);
  if (price <= 0) return;
  if (auto* amount = tag->GetComponentInChildren<Text>()) amount->setText(std::to_string(price));
  if (auto* label = tag->GetComponent<AccessibleLabel>()) label->setLabels(fmt::format(kPriceLabelEn, price), fmt::format(kPriceLabelCn, price));
}

std::shared_ptr<Sprite> LevelSoldCG::Picture(const std::vector<Custom::SpriteArray>& lists, int number) const {
  const int index = game->playerIndex;
  return index >= 0 && size_t(index) < lists.size() ? lists[size_t(index)][number] : nullptr;
}

// A part left out (-1) shows no picture; a locked part shows its price beside its picture.
void LevelSoldCG::InitGoods() {
  if (!game) return;
  const int goods = game->goodsRan, color = game->colorRan, decal = game->decalRan;
  if (m_goods) {
    m_goods->sceneObject().SetActive(goods >= 0);
    if (goods >= 0) m_goods->setSprite(Picture(m_goodsList, goods));
    if (color >= 0 && size_t(color) < game->colors.size()) m_goods->setColor(game->colors[size_t(color)]);
  }
  if (m_colorName) {
    m_colorName->sceneObject().SetActive(color >= 0);
    m_colorName->setText(PaletteNames::Name(color, PaletteNames::Chinese()));
  }
  if (m_decal) {
    m_decal->sceneObject().SetActive(decal >= 0);
    if (decal >= 0) m_decal->setSprite(Picture(m_decalList, decal));
  }
  // The goods picture stands for its color too: it wears it.
  int goodsTag = goods >= 0 ? GoodsPrice(goods) : 0;
  // The tag holds one price, not a sum. A meetable request has at most one locked part, so nothing
  // is lost; a fallback request with both locked shows the goods price.
  if (goodsTag == 0 && color >= 0) goodsTag = ColorPrice(color);
  ShowPrice(m_goodsPrice.get(), goodsTag);
  ShowPrice(m_decalPrice.get(), decal >= 0 ? DecalPrice(decal) : 0);
}

// An index outside m_players hides every character and leaves player empty, which makes OnFrame
// and OnLateFrame do nothing.
void LevelSoldCG::InitPlayer() {
  const int index = game ? game->playerIndex : 0;
  playerStatus = index >= 0 && size_t(index) < m_players.size() ? m_players[size_t(index)] : Ref<PlayerStatus>{};
  player = playerStatus ? &playerStatus->sceneObject() : nullptr;
  for (size_t i = 0; i < m_players.size(); ++i)
    if (m_players[i]) m_players[i]->sceneObject().SetActive(int(i) == index);
}

void LevelSoldCG::InitNpcs() {
  const int k = Random::request().Range(0, int(m_npcs.size()));
  // The size check also covers an empty m_npcs: whatever number was drawn, npcStatus stays empty
  // and the figures do not move.
  npcStatus = size_t(k) < m_npcs.size() ? m_npcs[size_t(k)] : Ref<PlayerStatus>{};
  npc = npcStatus ? &npcStatus->sceneObject() : nullptr;
  for (size_t i = 0; i < m_npcs.size(); ++i)
    if (m_npcs[i]) m_npcs[i]->sceneObject().SetActive(int(i) == k);
}

void LevelSoldCG::OnFrame() {
  if (!player || !npc || !playerStatus || !npcStatus) return;
  using Status = PlayerStatus::Status;
  const float dt = Time::deltaTime();
  // Both figures move one unit per second for about three seconds. The clock is tested before the
  // step is added, so the last step can carry it slightly past 3.
  if (time < 3) {
    time += dt;
    player->transform().Translate(Vector3(dt, 0, 0));
    npc->transform().Translate(Vector3(-dt, 0, 0));
    return;
  }
  // A standing pause up to second 4. The status test makes the switch and the turn happen once.
  if (time < 4) {
    time += dt;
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
    return;
  }
  // Stop sets isPaused, so this block runs once, when the salute is 40 percent through. The buyer
  // is tested separately, as its animation may get there on another frame.
  if (!playerStatus->isPaused() && playerStatus->normalizedTime() >= 0.4f) {
    playerStatus->Stop();
    if (m_tapButton) m_tapButton->SetActive(true);
    if (m_tips) m_tips->SetActive(true);
  }
  if (!npcStatus->isPaused() && npcStatus->normalizedTime() >= 0.4f) npcStatus->Stop();
}

// Copies x alone; the camera keeps its own y and z while the character walks.
void LevelSoldCG::OnLateFrame() {
  if (!m_camera || !player) return;
  Transform& c = m_camera->transform();
  const Vector3 p = c.position();
  c.setPosition(Vector3(player->transform().position().x, p.y, p.z));
}

void LevelSoldCG::ToMakeGoods() {
  if (game) game->CreateLevel(false);
}

}  // namespace sp
