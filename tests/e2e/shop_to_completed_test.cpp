// A player's whole shop visit through the real input path: the title's shop button, the sale
// scene's button, the workshop's steps, and the completed screen paying on its first frame.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "common/harness.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "ui/ui_level_end.h"

namespace sp {
namespace {

HarnessOptions Seeded() {
  HarnessOptions o;
  o.seed = 7;
  return o;
}

struct ShopVisit : ::testing::Test {
  Harness h{Seeded()};
  // Null until the test has seen the harness start.
  Game* game{nullptr};

  std::string Content() const {
    SceneLoader* loader = App::instance()->sceneLoader();
    return loader->curScene ? loader->curScene->name() : "";
  }
  bool Shown(const std::string& path) const {
    SceneLoader* loader = App::instance()->sceneLoader();
    SceneObject* o = loader->curScene ? loader->curScene->Find(path) : nullptr;
    return o && o->activeInHierarchy();
  }
};

TEST_F(ShopVisit, FromTheTitleToACompletedScreenThatPays) {
  ASSERT_TRUE(h.started()) << h.error();
  game = App::instance()->game();
  ASSERT_TRUE(h.WaitForScene("UI"));
  h.RunFrames(2);
  ASSERT_TRUE(h.Tap(At("Title/Level1")));
  ASSERT_TRUE(h.WaitForScene("LevelSoldCG"));
  ASSERT_TRUE(h.WaitFor("Canvas/Safe/TapButton"));
  ASSERT_TRUE(h.Tap(At("Canvas/Safe/TapButton")));
  ASSERT_TRUE(h.WaitForScene("Level1"));
  h.RunFrames(2);

  // The free choices of every step: the first goods, a free spray color, the first decal.
  ASSERT_TRUE(h.Tap("Canvas/Safe/Controls/GoodsList/Item0"));
  ASSERT_TRUE(h.Tap("Canvas/Safe/Controls/NextButton"));
  ASSERT_TRUE(h.Tap("Canvas/Safe/Controls/SprayList/Content/Item4"));
  ASSERT_TRUE(h.Tap("Canvas/Safe/Controls/NextButton"));
  ASSERT_TRUE(h.Tap("Canvas/Safe/Controls/NextButton"));
  ASSERT_TRUE(h.Tap("Canvas/Safe/Controls/DecalList/Item1"));
  const int before = game->coin();
  ASSERT_TRUE(h.Tap("Canvas/Safe/Controls/NextButton"));
  ASSERT_TRUE(h.RunUntil([&] { return Shown("Screens/LevelEnd"); })) << "the completed screen opens after the finish";
  EXPECT_FALSE(Shown("Screens/Failed"));

  auto* end = App::instance()->sceneLoader()->curScene->Find("Screens/LevelEnd")->GetComponent<UILevelEnd>();
  ASSERT_NE(end, nullptr);
  ASSERT_GT(end->leveMoney, 0);
  EXPECT_TRUE(h.Logged(fmt::format("Level completed: rate {}, pay {} coins", end->rate, end->leveMoney)));
  h.RunFrames(1);
  EXPECT_EQ(game->coin(), before + end->leveMoney) << "credited on the screen's first frame";
  h.RunFrames(30);
  EXPECT_EQ(game->coin(), before + end->leveMoney) << "and only once";
}

}  // namespace
}  // namespace sp
