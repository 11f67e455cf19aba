// The sale scene's timeline, request and tap button, played through the real scene.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "common/level_fixture.h"
#include "levels/level_sold_cg.h"
#include "levels/npc.h"
#include "levels/player_status.h"
#include "platform/core/random.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/image.h"

namespace sp {
namespace {

// Plays the sale scene and checks three things: the request it draws, the way that request is
// shown, and the timeline up to the tap that opens the workshop. Open loads the scene, which draws
// a first request; the request tests then draw again with RandomGoods or set the numbers by hand
// and call InitGoods to show them. The request itself lives in the game object, where the tests
// read it and where the workshop finds it later. The parameterized fixtures vary the balance, the
// part that has nothing to offer, and the price tags.
struct Sale : ::testing::Test {
  test::LevelFixture f;
  LevelSoldCG* sold{nullptr};

  void Open() {
    ASSERT_TRUE(f.Start(1, true)) << f.h.error();
    ASSERT_EQ(f.contentName(), "LevelSoldCG");
    sold = f.Get<LevelSoldCG>("LevelSoldCG");
    ASSERT_NE(sold, nullptr);
  }
};

TEST_F(Sale, DrawsAndLogsTheRequestOnce) {
  Open();
  const Game& g = *f.game;
  EXPECT_GE(g.colorRan, 4) << "the first four colors are never asked for";
  EXPECT_LT(g.colorRan, int(g.colors.size()));
  EXPECT_GE(g.goodsRan, 0);
  EXPECT_LT(g.goodsRan, 6);
  EXPECT_GE(g.decalRan, 0);
  EXPECT_LT(g.decalRan, 6);
  // The line is rebuilt from the drawn numbers and must match in full exactly once, so both a
  // missing log line and a repeated one fail.
  const std::string line = fmt::format("Buyer asks for goods {}, color {}, decal {}", g.goodsRan, g.colorRan, g.decalRan);
  int logged = 0;
  for (const auto& l : Log::Lines()) logged += l.text == line ? 1 : 0;
  EXPECT_EQ(logged, 1);
  auto* goods = f.Get<Image>("Canvas/Safe/Request/Goods");
  EXPECT_EQ(goods->color(), g.colors[size_t(g.colorRan)]) << "the goods picture wears the requested color";
  // The first index is the character, here 0; the second is the requested number.
  EXPECT_EQ(goods->sprite(), sold->m_goodsList[0][g.goodsRan]);
  EXPECT_EQ(f.Get<Image>("Canvas/Safe/Request/Decal")->sprite(), sold->m_decalList[0][g.decalRan]);
}

// What a request asks for that the character has not unlocked, by the rules the workshop and the
// lists follow: a color counts as owned in either palette.
struct Locked {
  int goods{0}, color{0}, decal{0};  // the price of each part still locked, 0 when owned
  int count() const { return (goods > 0) + (color > 0) + (decal > 0); }
  int price() const { return goods + color + decal; }
};

// A color is locked only when neither palette owns it, because the spray and the pen can both
// paint the goods. Parts already owned keep a price of 0, which is what count relies on.
Locked LockedParts(const Game& g) {
  Locked l;
  if (!g.GetGoodsItemUnlock(g.goodsRan)) l.goods = 500;
  if (!g.GetColorItemUnlock(0, g.colorRan) && !g.GetColorItemUnlock(1, g.colorRan)) l.color = 200;
  if (!g.GetDcorationItemUnlock(2, g.decalRan)) l.decal = 400;
  return l;
}

// Packs the request into an array so that two draws can be compared with a single ==.
std::array<int, 3> Request(const Game& g) { return {g.goodsRan, g.colorRan, g.decalRan}; }

// Seeds 1 to 200, each drawn as a visit draws it: on the request stream, the same seed twice.
template <class F> void ForEachSeed(Sale& s, F check) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    // Seeding right before each draw makes the request depend on the seed alone and not on the
    // seeds tried earlier. The check then sees the request of the second draw, which equals the
    // first.
    Random::Seed(seed);
    s.sold->RandomGoods();
    const std::array<int, 3> first = Request(*s.f.game);
    Random::Seed(seed);
    s.sold->RandomGoods();
    ASSERT_EQ(Request(*s.f.game), first) << "seed " << seed << " repeats its request";
    check(seed, LockedParts(*s.f.game));
  }
}

// With no coins and one reward of 300, a locked color at 200 can be paid, while a locked decal at
// 400 or goods at 500 cannot. Over the 200 seeds a request may therefore hold at most one locked
// part, and that part has to be a color.
TEST_F(Sale, EveryRequestOfAFreshInstallCanBeMetWithOneReward) {
  Open();
  const Game& g = *f.game;
  ASSERT_EQ(g.coin(), 0);
  int none = 0, goods = 0, color = 0, decal = 0;
  ForEachSeed(*this, [&](std::uint64_t seed, const Locked& l) {
    EXPECT_GE(g.goodsRan, 0);
    EXPECT_LT(g.goodsRan, 6);
    EXPECT_GE(g.colorRan, 4) << "the first four colors are never asked for";
    EXPECT_LT(g.colorRan, int(g.colors.size()));
    EXPECT_GE(g.decalRan, 0);
    EXPECT_LT(g.decalRan, 6);
    EXPECT_LE(l.count(), 1) << "seed " << seed;
    EXPECT_LE(l.price(), g.coin() + 300) << "seed " << seed << ": one free-coins reward pays for it";
    none += l.count() == 0, goods += l.goods > 0, color += l.color > 0, decal += l.decal > 0;
  });
  std::printf("Fresh install, character 0, seeds 1-200: %d requests with nothing locked, %d a locked goods, %d a locked color, %d a locked decal\n",
              none, goods, color, decal);
  // Guards against a draw that passes the limits by never asking for anything locked, or by asking
  // for something locked each time.
  EXPECT_GT(none, 0);
  EXPECT_GT(color, 0) << "a locked color is within one reward";
}

struct BalanceCase {
  int coins;
  std::set<std::string> locked;  // the kinds of locked part the requests show over the seeds
};

class SaleBalance : public Sale, public ::testing::WithParamInterface<BalanceCase> {};

// The limit is the balance plus one reward of 300. The test collects which kinds of locked part
// turn up over the seeds.
TEST_P(SaleBalance, TheLockedPartIsOneTheBalanceAndARewardCanPay) {
  Open();
  f.game->setCoin(GetParam().coins);
  std::set<std::string> seen;
  ForEachSeed(*this, [&](std::uint64_t seed, const Locked& l) {
    EXPECT_LE(l.count(), 1) << "seed " << seed;
    EXPECT_LE(l.price(), GetParam().coins + 300) << "seed " << seed;
    // At most one part is locked, as checked above, so the order of this chain does not affect the
    // result.
    seen.insert(l.goods ? "goods" : l.color ? "color" : l.decal ? "decal" : "none");
  });
  // Comparing whole sets works in both directions: a kind that can be paid for must turn up at
  // least once, and one that costs too much must not.
  EXPECT_EQ(seen, GetParam().locked);
}

// The cases sit on the edges of the prices. With 99 coins the limit is 399, just short of a decal
// at 400; 100 coins reach it exactly. Goods at 500 come in at 200 coins.
INSTANTIATE_TEST_SUITE_P(Coins, SaleBalance,
                         ::testing::Values(BalanceCase{0, {"none", "color"}}, BalanceCase{99, {"none", "color"}},
                                           BalanceCase{100, {"none", "color", "decal"}}, BalanceCase{200, {"none", "color", "decal", "goods"}}),
                         [](const auto& info) { return std::to_string(info.param.coins) + "_coins"; });

// Owned parts must be asked for whatever the balance is, and each number the rules allow has to
// turn up over the seeds.
TEST_F(Sale, OnceEverythingIsOwnedAnythingIsAsked) {
  Open();
  Game& g = *f.game;
  for (int i = 0; i < 6; ++i) g.SetGoodsItemUnlock(i, true), g.SetDecorationItemUnlock(2, i, true);
  // The later colors only in the pen's palette, which paints the goods too; and a balance that not
  // even a reward lifts to a color's price, so a color counted as locked would never be asked for.
  for (int i = 7; i < int(g.colors.size()); ++i) g.SetColorItemUnlock(1, i, true);
  // -150 plus a reward of 300 leaves 150, below a color's price of 200.
  g.setCoin(-150);
  std::set<int> goods, colors, decals;
  ForEachSeed(*this, [&](std::uint64_t seed, const Locked& l) {
    EXPECT_EQ(l.count(), 0) << "seed " << seed;
    goods.insert(g.goodsRan), colors.insert(g.colorRan), decals.insert(g.decalRan);
  });
  EXPECT_EQ(goods.size(), 6u);
  // The first four colors are never requested, so the number of different colors is the palette's
  // size less four.
  EXPECT_EQ(colors.size(), g.colors.size() - 4);
  EXPECT_EQ(decals.size(), 6u);
}

// The pointer to member tells the test which of the three request numbers should become -1, so one
// test body serves all three parts.
struct MissingPart {
  const char* what;
  std::function<void(LevelSoldCG&, Game&)> empty;
  int Game::*part;
  const char* logged;
};

class SaleMissing : public Sale, public ::testing::WithParamInterface<MissingPart> {};

TEST_P(SaleMissing, APartWithNothingToAskForIsLeftOut) {
  Open();
  const MissingPart& c = GetParam();
  // The part is emptied after the scene has loaded, and the log is cleared after that, so the
  // request logged during loading is not counted.
  c.empty(*sold, *f.game);
  Log::ClearLines();
  sold->RandomGoods();
  sold->InitGoods();
  EXPECT_EQ(f.game->*c.part, -1);
  int logged = 0;
  for (const auto& l : Log::Lines()) logged += l.text.find(c.logged) != std::string::npos;
  EXPECT_EQ(logged, 1) << c.logged;
  // Checks the two parts that still have something to offer; the emptied one is passed over.
  for (int Game::*other : {&Game::goodsRan, &Game::colorRan, &Game::decalRan})
    EXPECT_TRUE(other == c.part || f.game->*other >= 0) << "the other parts are asked for";
  EXPECT_TRUE(test::Logged({fmt::format("Buyer asks for goods {}, color {}, decal {}", f.game->goodsRan, f.game->colorRan, f.game->decalRan)}));
  // The goods picture depends on the goods number alone: with the color missing it is still shown.
  // A part left out hides its own picture.
  EXPECT_EQ(f.Shown("Canvas/Safe/Request/Goods"), f.game->goodsRan >= 0);
  EXPECT_EQ(f.Shown("Canvas/Safe/Request/Decal"), f.game->decalRan >= 0);
}

// Cutting the palette to four colors leaves just those that are never asked for, which counts as
// having none to offer.
INSTANTIATE_TEST_SUITE_P(
    Parts, SaleMissing,
    ::testing::Values(
        MissingPart{"goods", [](LevelSoldCG& s, Game&) { s.m_goodsList[0].list.clear(); }, &Game::goodsRan,
                    "has no goods pictures for character 0; the request leaves it out (-1)"},
        MissingPart{"color", [](LevelSoldCG&, Game& g) { g.colors.resize(4); }, &Game::colorRan,
                    "has no colors past the first four for character 0; the request leaves it out (-1)"},
        MissingPart{"decal", [](LevelSoldCG& s, Game&) { s.m_decalList.clear(); }, &Game::decalRan,
                    "has no decal pictures for character 0; the request leaves it out (-1)"}),
    [](const auto& info) { return std::string(info.param.what); });

struct PriceCase {
  const char* what;
  int goods, color, decal;
  int goodsTag, decalTag;  // the price shown beside each picture; 0: no tag
};

class SalePrice : public Sale, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(SalePrice, ALockedPartShowsItsPriceBesideItsPicture) {
  Open();
  const PriceCase& c = GetParam();
  // Sets the request by hand, past the draw and its price limit, so a case can ask for a part the
  // balance would not allow. InitGoods then updates the pictures and tags.
  f.game->goodsRan = c.goods, f.game->colorRan = c.color, f.game->decalRan = c.decal;
  sold->InitGoods();
  f.h.RunFrames(1);
  const std::vector<UiMapEntry> map = f.h.UiElements();
  for (auto [tag, price] : {std::pair{"GoodsPrice", c.goodsTag}, std::pair{"DecalPrice", c.decalTag}}) {
    const std::string path = std::string("Canvas/Safe/Request/") + tag;
    SCOPED_TRACE(path);
    ASSERT_EQ(f.Shown(path), price > 0);
    const UiMapEntry* entry = Finger::Find(map, path);
    // A hidden tag must be absent from the element map as well, not merely invisible.
    if (price == 0) {
      EXPECT_EQ(entry, nullptr);
      continue;
    }
    ASSERT_NE(entry, nullptr) << Finger::Describe(map);
    EXPECT_EQ(entry->text, fmt::format("Price {}", price));
    // The map gives the English label; asking the label itself with true gives the Chinese one.
    EXPECT_EQ(f.Get<AccessibleLabel>(path)->label(true), fmt::format("价格 {}", price));
    const UiMapEntry* amount = Finger::Find(map, path + "/Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text, std::to_string(price));
    // The amount must also be free of anything drawn over it, or the player could not read the
    // price.
    EXPECT_FALSE(amount->covered);
  }
}

// In the color case goods 0 is owned but color 9 is not, so the 200 stands beside the goods
// picture, which wears the requested color. The decal has a tag of its own.
INSTANTIATE_TEST_SUITE_P(Requests, SalePrice,
                         ::testing::Values(PriceCase{"owned", 1, 5, 0, 0, 0}, PriceCase{"goods", 3, 5, 1, 500, 0},
                                           PriceCase{"color", 0, 9, 1, 200, 0}, PriceCase{"decal", 1, 6, 4, 0, 400}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(SaleTimeline, AFrameMovesBothByItsWholeTime) {
  test::LevelFixture f(HarnessOptions{.fixedStep = 0.5});
  ASSERT_TRUE(f.Start(1, true)) << f.h.error();
  auto* sold = f.Get<LevelSoldCG>("LevelSoldCG");
  ASSERT_NE(sold, nullptr);
  PlayerStatus* player = sold->playerStatus.get();
  PlayerStatus* npc = sold->npcStatus.get();
  ASSERT_TRUE(player && npc);
  sold->time = 2.8f;
  const float px = player->transform().position().x, nx = npc->transform().position().x;
  f.h.RunFrames(1);
  EXPECT_FLOAT_EQ(sold->time, 3.3f);
  EXPECT_NEAR(player->transform().position().x - px, 0.5f, 1e-4f);
  // The two walk toward each other's side: the player's x grows by 0.5 while the other's falls by
  // 0.5, so this difference is taken the other way round.
  EXPECT_NEAR(nx - npc->transform().position().x, 0.5f, 1e-4f);
  f.h.RunFrames(1);
  // The stop comes in the frame after the mark was passed, with the clock at 3.8.
  EXPECT_EQ(player->status(), PlayerStatus::Status::Idle) << "past 3 s they stop and turn";
  EXPECT_NEAR(std::abs(npc->transform().eulerAngles().y), 180.0f, 0.5f);
  EXPECT_FLOAT_EQ(sold->time, 3.8f);
  f.h.RunFrames(1);
  EXPECT_FLOAT_EQ(sold->time, 4.3f);
  f.h.RunFrames(1);
  EXPECT_EQ(player->status(), PlayerStatus::Status::Salute);
  EXPECT_FLOAT_EQ(sold->time, 4.3f) << "the clock stops at the salute";
}

TEST_F(Sale, SaluteFreezesAtPointFourThenTheTapOpensTheWorkshop) {
  Open();
  EXPECT_FALSE(f.Shown("Canvas/Safe/TapButton"));
  ASSERT_TRUE(f.h.WaitFor("Canvas/Safe/TapButton"));
  PlayerStatus* player = sold->playerStatus.get();
  EXPECT_EQ(player->status(), PlayerStatus::Status::Salute);
  EXPECT_TRUE(player->isPaused());
  const float frozen = player->normalizedTime();
  EXPECT_GE(frozen, 0.4f);
  // The pause comes on a frame, so the animation may stop slightly past 0.4; the upper limit
  // allows for that overshoot.
  EXPECT_LT(frozen, 0.45f);
  EXPECT_TRUE(f.Shown("Canvas/Safe/Tips"));
  f.h.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(player->normalizedTime(), frozen);
  EXPECT_TRUE(sold->npcStatus->isPaused());
  // Saved before the tap, because loading the workshop must carry the buyer's request over
  // unchanged and not draw a new one.
  const int goods = f.game->goodsRan, color = f.game->colorRan, decal = f.game->decalRan;
  ASSERT_TRUE(f.h.Tap("Canvas/Safe/TapButton"));
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.contentName(), "Level1");
  EXPECT_EQ(f.game->goodsRan, goods);
  EXPECT_EQ(f.game->colorRan, color);
  EXPECT_EQ(f.game->decalRan, decal);
}

// Twenty frames run while the game is paused, and the timeline's clock must not move at all.
TEST_F(Sale, PausedTimelineStandsStill) {
  Open();
  f.game->setIsPause(true);
  const float t = sold->time;
  f.h.RunFrames(20);
  EXPECT_FLOAT_EQ(sold->time, t);
}

TEST_F(Sale, TwoBuyersWanderInTheBackground) {
  Open();
  std::vector<NPC*> npcs{f.Get<NPC>("Wanderer0"), f.Get<NPC>("Wanderer1")};
  std::vector<Vector3> start;
  for (NPC* npc : npcs) {
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->state(), NPC::States::Move);
    start.push_back(npc->transform().position());
  }
  // Half a second is enough for a walker to cover more than 0.05. The distance is measured in any
  // direction, since the test does not fix where they head.
  f.h.RunSeconds(0.5);
  for (size_t i = 0; i < npcs.size(); ++i) EXPECT_GT(glm::length(npcs[i]->transform().position() - start[i]), 0.05f) << i;
}

}  // namespace
}  // namespace sp
