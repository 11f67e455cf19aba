// The sale scene's timeline, request and tap button, played through the real scene.
#include <gtest/gtest.h>

#include <cmath>

#include "common/level_fixture.h"
#include "levels/level_sold_cg.h"
#include "levels/npc.h"
#include "levels/player_status.h"
#include "platform/ui/image.h"

namespace sp {
namespace {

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
  const std::string line = fmt::format("Buyer asks for goods {}, color {}, decal {}", g.goodsRan, g.colorRan, g.decalRan);
  int logged = 0;
  for (const auto& l : Log::Lines()) logged += l.text == line ? 1 : 0;
  EXPECT_EQ(logged, 1);
  auto* goods = f.Get<Image>("Canvas/Safe/Request/Goods");
  EXPECT_EQ(goods->color(), g.colors[size_t(g.colorRan)]) << "the goods picture wears the requested color";
  EXPECT_EQ(goods->sprite(), sold->m_goodsList[0][g.goodsRan]);
  EXPECT_EQ(f.Get<Image>("Canvas/Safe/Request/Decal")->sprite(), sold->m_decalList[0][g.decalRan]);
}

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
  EXPECT_NEAR(nx - npc->transform().position().x, 0.5f, 1e-4f);
  f.h.RunFrames(1);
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
  EXPECT_LT(frozen, 0.45f);
  EXPECT_TRUE(f.Shown("Canvas/Safe/Tips"));
  f.h.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(player->normalizedTime(), frozen);
  EXPECT_TRUE(sold->npcStatus->isPaused());
  const int goods = f.game->goodsRan, color = f.game->colorRan, decal = f.game->decalRan;
  ASSERT_TRUE(f.h.Tap("Canvas/Safe/TapButton"));
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.contentName(), "Level1");
  EXPECT_EQ(f.game->goodsRan, goods);
  EXPECT_EQ(f.game->colorRan, color);
  EXPECT_EQ(f.game->decalRan, decal);
}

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
  f.h.RunSeconds(0.5);
  for (size_t i = 0; i < npcs.size(); ++i) EXPECT_GT(glm::length(npcs[i]->transform().position() - start[i]), 0.05f) << i;
}

}  // namespace
}  // namespace sp
