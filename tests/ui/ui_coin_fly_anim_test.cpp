/*
 * Plays the coin animation on a small canvas and checks its stages by time: the coins appear,
 * wait, fly to a world position and then report through a callback. Play is called on a container
 * that is still inactive, and the container is inactive again at the end. The tests advance frame
 * by frame and compare real time, because the animation must also run while the game is paused.
 */
#include "ui/ui_coin_fly_anim.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/time.h"
#include "ui/screen_fixture.h"

namespace sp {
namespace {

// Five coins in a container that is moved and scaled, so local and world positions differ.
const char* kFly = R"([
  {"name": "Target", "components": [{"type": "RectTransform", "m_anchoredPosition": [-320, 820]}]},
  {"name": "Fly", "active": false, "scale": [0.5, 0.5, 1], "components": [{"type": "RectTransform", "m_anchoredPosition": [100, -200]},
    {"type": "UICoinFlyAnim", "m_listContent": "Canvas/Fly",
     "m_coinList": ["Canvas/Fly/C0", "Canvas/Fly/C1", "Canvas/Fly/C2", "Canvas/Fly/C3", "Canvas/Fly/C4"]}],
   "children": [{"name": "C0", "components": [{"type": "RectTransform"}]}, {"name": "C1", "components": [{"type": "RectTransform"}]},
                {"name": "C2", "components": [{"type": "RectTransform"}]}, {"name": "C3", "components": [{"type": "RectTransform"}]},
                {"name": "C4", "components": [{"type": "RectTransform"}]}]},
  {"name": "Empty", "active": false, "components": [{"type": "RectTransform"}, {"type": "UICoinFlyAnim", "m_listContent": "Canvas/Empty"}]}
])";

struct CoinFly : test::ScreenFixture {
  void SetUp() override {
    ScreenFixture::SetUp();
    LoadScreens(kFly);
  }
  // Each coin's own flag counts as 0 or 1, whatever the state of the container around it.
  int ShownCoins() const {
    int n = 0;
    for (int i = 0; i < 5; ++i) n += Find("Canvas/Fly/C" + std::to_string(i))->activeSelf();
    return n;
  }
};

TEST_F(CoinFly, RevealsPausesThenFliesToTheWorldTargetOnRealTimeAndReportsOnce) {
  // An animation driven by game time would stand still here and never call back.
  game->setIsPause(true);
  h.RunFrames(1);  // the target is laid out
  auto* fly = Get<UICoinFlyAnim>("Canvas/Fly");
  const Vector3 target = Find("Canvas/Target")->transform().position();
  // The target is in world coordinates, while the coins sit in a container scaled by 0.5 and
  // shifted. Mixing up the two spaces would send them to the wrong place.
  fly->SetTargetPos(target.x, target.y);
  int done = 0;
  fly->Play([&] { ++done; });
  const double start = Time::realtimeSinceStartup();
  double allShownAt = -1, doneAt = -1;
  // Keeps each coin's last position while it was active, since a coin may already be hidden by the
  // time the callback has run.
  std::vector<Vector3> lastSeen(5);
  for (int frame = 0; frame < 400 && done == 0; ++frame) {
    h.RunFrames(1);
    for (int i = 0; i < 5; ++i)
      if (SceneObject* c = Find("Canvas/Fly/C" + std::to_string(i)); c->activeSelf()) lastSeen[size_t(i)] = c->transform().position();
    // The -1 marks a moment not yet seen, so only the first frame with all five coins is recorded.
    if (allShownAt < 0 && ShownCoins() == 5) allShownAt = Time::realtimeSinceStartup() - start;
    if (done) doneAt = Time::realtimeSinceStartup() - start;
  }
  EXPECT_NEAR(allShownAt, 0.5, 0.05) << "the fifth coin";
  ASSERT_EQ(done, 1);
  // About 0.5 seconds of appearing and a pause of about one second come before the flight, so the
  // end must lie beyond 1.5.
  EXPECT_GT(doneAt, 1.5);
  EXPECT_FALSE(Find("Canvas/Fly")->activeSelf());
  // The last step is under 2 local units, scaled by the container: near the target.
  for (const Vector3& p : lastSeen) EXPECT_LT(glm::length(Vector2{p.x - target.x, p.y - target.y}), 40.f);
  // Further frames would reveal a callback that fires again after the end.
  h.RunFrames(60);
  EXPECT_EQ(done, 1);
}

TEST_F(CoinFly, AnEmptyListReportsAfterThePause) {
  int done = 0;
  Get<UICoinFlyAnim>("Canvas/Empty")->Play([&] { ++done; });
  // With no coins to show or fly, only the pause is left: nothing yet at 0.9 seconds, and the
  // report by 1.1.
  h.RunSeconds(0.9);
  EXPECT_EQ(done, 0);
  h.RunSeconds(0.2);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace sp
