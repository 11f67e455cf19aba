/*
 * Steps the whole game through a Harness and checks which content scene is up after a request, how
 * many scenes stay loaded and what the loading screen shows. The tests act on Game or SceneLoader,
 * then call Settle to run frames until the load is over, and read the resulting scene after that;
 * a few look earlier, while the loading screen is still up. WithoutTitle drives the same loader
 * over an asset folder that lacks the title scene, so that the fallback itself fails. The last
 * tests check the loading bar by position and by pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "common/harness.h"
#include "common/temp_dir.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "core/ui_loader.h"
#include "levels/level.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/sdk/scripted_store_services.h"
#include "platform/ui/rect_transform.h"
#include "services/analytics_manager.h"

namespace sp {
namespace {

// Counts the end-of-level calls instead of setting a flag, so a repeated call for the same level
// shows up as 2.
class CountingLevel : public Level {
 public:
  int completed{0};
  int failed{0};
  void LevelCompleted() override { ++completed; }
  void LevelFailed() override { ++failed; }
};

// The harness is built with the fixture, before SetUp runs, so SetUp checks that it started before
// it takes the game and the loader from App. Both are plain pointers that the fixture doesn't own.
struct LevelFlow : ::testing::Test {
  Harness h;
  Game* game{nullptr};
  SceneLoader* loader{nullptr};

  void SetUp() override {
    ASSERT_TRUE(h.started()) << h.error();
    game = App::instance()->game();
    loader = App::instance()->sceneLoader();
    ASSERT_TRUE(Settle());
  }
  // Frames until the loading screen is down again.
  bool Settle() {
    // The request gets one frame to act before the wait begins.
    h.RunFrames(1);
    return h.WaitForScene();
  }
  // With no current scene the name is empty, so a comparison fails with a readable message instead
  // of a null access.
  std::string Content() const { return loader->curScene ? loader->curScene->name() : ""; }
  int LoadedScenes() { return h.runtime().engine().GetSystem<SceneManager>()->sceneCount(); }
  // Call this after Settle: it needs a current scene with at least one root. The component belongs
  // to that scene, so the returned pointer must not be used once the scene is replaced.
  CountingLevel* AddLevel() {
    auto* l = loader->curScene->roots().front()->AddComponent<CountingLevel>();
    game->level = l;
    return l;
  }
};

TEST_F(LevelFlow, LaunchShowsTheTitle) {
  EXPECT_EQ(Content(), "UI");
  EXPECT_EQ(LoadedScenes(), 2) << "the main scene and one content scene";
  EXPECT_TRUE(h.Logged("Scene \"UI\" loaded"));
}

TEST_F(LevelFlow, FollowsTheLevelTable) {
  struct Step {
    const char* what;
    std::function<void(Game&)> act;
    const char* expected;
  };
  // Each step starts from the state the one before it left, so the order matters. With gameLevel
  // at 1, CreateLevel(true) leads to the sale scene and CreateLevel(false) to Level1, and
  // NextLevel from there gives Level1 again.
  const std::vector<Step> steps{
      {"level 0 chosen", [](Game& g) { g.gameLevel = 0; g.CreateLevel(false); }, "Level0"},
      {"dress-up done", [](Game& g) { g.ToTitle(); }, "UI"},
      {"level 1 chosen", [](Game& g) { g.gameLevel = 1; g.CreateLevel(true); }, "LevelSoldCG"},
      {"make goods", [](Game& g) { g.CreateLevel(false); }, "Level1"},
      {"next level", [](Game& g) { g.NextLevel(); }, "Level1"},
      {"back", [](Game& g) { g.ToTitle(); }, "UI"},
  };
  for (auto& s : steps) {
    s.act(*game);
    ASSERT_TRUE(Settle()) << s.what;
    EXPECT_EQ(Content(), s.expected) << s.what;
    EXPECT_EQ(LoadedScenes(), 2) << s.what << ": the previous content scene was unloaded";
  }
  // Six steps leave four events: the two returns to the title add none, and loading Level1 a
  // second time is recorded again.
  const auto& events = h.services().analytics->events;
  EXPECT_EQ(events, (std::vector<std::string>{"Level0", "LevelSoldCG", "Level1", "Level1"}));
}

TEST_F(LevelFlow, WinPausesAndCompletesOnce) {
  game->gameLevel = 1;
  // Three different non-zero values, so that a counter that is reset or mixed up with another
  // shows after NextLevel.
  game->goodsRan = 3, game->colorRan = 7, game->decalRan = 2;
  game->CreateLevel(false);
  ASSERT_TRUE(Settle());
  CountingLevel* level = AddLevel();
  game->GameWin();
  // The level has already ended, so neither a second win nor a late failure may reach it:
  // completed stays 1 and failed stays 0.
  game->GameWin();
  game->GameFailed();
  EXPECT_EQ(level->completed, 1);
  EXPECT_EQ(level->failed, 0);
  EXPECT_TRUE(game->IsPause());
  EXPECT_EQ(Time::timeScale(), 0);

  game->NextLevel();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Content(), "Level1");
  EXPECT_FALSE(game->isLeveEnd);
  EXPECT_EQ(game->goodsRan, 3);
  EXPECT_EQ(game->colorRan, 7);
  EXPECT_EQ(game->decalRan, 2);
  EXPECT_FALSE(game->IsPause()) << "the new level unpauses when it is enabled";
  game->ToTitle();
  EXPECT_FALSE(game->IsPause());
}

TEST_F(LevelFlow, AsyncLoadShowsTheLoaderUntilDone) {
  game->gameLevel = 0;
  game->CreateLevel(false);
  // No frame has run since CreateLevel, so the loading screen has to come up within the call
  // itself.
  EXPECT_TRUE(loader->sceneObject().activeSelf());
  EXPECT_TRUE(loader->loaderUI->sceneObject().activeSelf());
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(loader->loaderUI->sceneObject().activeSelf());
  EXPECT_EQ(loader->ao, nullptr);
}

TEST_F(LevelFlow, MissingSceneLogsAndHidesTheLoader) {
  game->gameLevel = 7;  // there is no Level7
  game->CreateLevel(false);
  ASSERT_TRUE(Settle()) << "the loading screen must not stay up";
  EXPECT_TRUE(h.Logged("Level7"));
  EXPECT_TRUE(h.Logged("no such scene file"));
  // Asks the loader directly, with a name that no level number leads to.
  loader->Load("Nowhere");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(h.Logged("Nowhere"));
}

TEST_F(LevelFlow, OnlyTheLastSceneAskedForArrives) {
  struct Case {
    const char* name;
    std::function<void()> ask;
    const char* last;
  };
  // The comma joins both requests in one expression, so no frame runs between them. In each case
  // the two scenes differ, so the wrong one arriving changes Content().
  const Case cases[] = {
      {"two loads in one frame", [&] { loader->Load("Level0"), loader->Load("UI"); }, "UI"},
      {"a load while a background load is pending", [&] { loader->LoadAsync("Level0", LoadSceneMode::Additive), loader->Load("LevelSoldCG"); },
       "LevelSoldCG"},
      {"two background loads", [&] { loader->LoadAsync("LevelSoldCG", LoadSceneMode::Additive), loader->LoadAsync("Level0", LoadSceneMode::Additive); },
       "Level0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.ask();
    ASSERT_TRUE(Settle());
    h.RunFrames(30);  // time for a superseded background read to turn up, if it could
    EXPECT_EQ(Content(), c.last);
    EXPECT_EQ(LoadedScenes(), 2) << "the main scene and exactly one content scene";
    EXPECT_FALSE(loader->sceneObject().activeSelf());
  }
}

TEST_F(LevelFlow, FailedBackgroundLoadFallsBackToTheTitleOnce) {
  game->gameLevel = 7;  // there is no Level7; the level before it is unloaded first
  game->CreateLevel(false);
  ASSERT_TRUE(Settle());
  // Frames past the end of the loading screen, in which a further load would change the scene or
  // the count.
  h.RunFrames(10);
  EXPECT_EQ(Content(), "UI");
  EXPECT_EQ(LoadedScenes(), 2);
  EXPECT_TRUE(h.Logged("Loading \"Level7\" failed; showing \"UI\" instead."));
}

// Assets in which the title scene is missing: every other file is the baked one.
struct WithoutTitle : ::testing::Test {
  // Has to stay above dir, which is initialized from its path: members are built in the order they
  // are declared.
  test::TempDir tmp{};
  std::filesystem::path dir{tmp.path()};
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path baked = SPRAYSHOP_ASSET_DIR;
    // The scenes folder is a real one with a link for each file. A link to the whole folder would
    // bring UI.json back in.
    fs::create_directories(dir / "scenes");
    for (const auto& e : fs::directory_iterator(baked))
      if (e.path().filename() != "scenes") fs::create_symlink(e.path(), dir / e.path().filename());
    for (const auto& e : fs::directory_iterator(baked / "scenes"))
      if (e.path().filename() != "UI.json") fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
  }
};

TEST_F(WithoutTitle, AFailingFallbackLogsOnceMoreAndKeepsTheMainScene) {
  // Built in the test body because the asset folder is filled in SetUp; a harness that was a
  // member would start on an empty folder.
  Harness h(HarnessOptions{.assetsDir = dir.string()});
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(5);
  SceneLoader* loader = App::instance()->sceneLoader();
  EXPECT_FALSE(loader->sceneObject().activeSelf()) << "the loading screen must not stay up";
  const auto failures = [] {
    int n = 0;
    for (const auto& line : Log::Lines()) n += line.text.find("failed") != std::string::npos ? 1 : 0;
    return n;
  };
  // The title is missing at launch too, so lines from then are dropped and the checks below rest
  // on this load.
  Log::ClearLines();
  App::instance()->game()->gameLevel = 7;
  App::instance()->game()->CreateLevel(false);
  h.RunFrames(60);
  EXPECT_TRUE(h.Logged("Loading \"Level7\" failed; showing \"UI\" instead."));
  EXPECT_TRUE(h.Logged("Loading \"UI\" failed; the loading screen is hidden."));
  const int afterFallback = failures();
  // Another 60 frames with the same count of failures: a loader that kept retrying would add lines
  // here.
  h.RunFrames(60);
  EXPECT_EQ(failures(), afterFallback) << "never a loop";
  EXPECT_EQ(SceneManager::current()->sceneCount(), 1) << "the main scene stays";
  EXPECT_FALSE(loader->sceneObject().activeSelf());
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

TEST_F(LevelFlow, LoaderBarSlidesInFromTheLeft) {
  UILoader* ui = loader->loaderUI.get();
  ASSERT_NE(ui, nullptr);
  ASSERT_GT(ui->width, 0) << "measured from the bar's rectangle";
  const float w = ui->width;
  struct Case {
    float progress;
    float x;
  };
  // The bar sits at (progress - 1) * width, with progress held to 0..1. For a width of 100, 0
  // gives -100, 0.5 gives -50 and 1 gives 0; -1 and 2 land on the same places as 0 and 1.
  for (const Case c : {Case{0, -w}, Case{0.5f, -w / 2}, Case{1, 0}, Case{-1, -w}, Case{2, 0}}) {
    ui->SetProgress(c.progress);
    EXPECT_NEAR(ui->bar->transform().localPosition().x, c.x, 1e-3) << c.progress;
  }
}

TEST_F(LevelFlow, LoadingScreenDrawsTheBarHalfFull) {
  loader->LoadAsync("Level0", LoadSceneMode::Additive);
  loader->loaderUI->SetProgress(0.5f);
  loader->StopAllTasks();  // hold the bar where it is for the picture
  h.RunFrames(1);
  // The picture is for looking at and is written only when the variable is set; the checks below
  // read the pixels themselves.
  if (const char* dir = std::getenv("SPRAYSHOP_SHOTS")) h.Screenshot(std::string(dir) + "/loading.png");
  // The bar's groove spans the middle of the screen at y = 1920/2 - 200 + 3 canvas units.
  const float scale = 540.0f / 1080.0f;
  // At scale 0.5, y is int(763 * 0.5) = 381 and the two samples are at x = 120 and x = 420, each
  // 150 pixels from the middle at 270, one on either half of the bar.
  const int y = int((960 - 197) * scale);
  const Color filled = h.PixelAt(int((540 - 300) * scale), y);
  const Color empty = h.PixelAt(int((540 + 300) * scale), y);
  // Converting to Vector3 drops alpha, so only the difference in red, green and blue counts.
  EXPECT_GT(glm::length(Vector3(filled) - Vector3(empty)), 0.15f) << "left half filled, right half the groove";
}

TEST_F(LevelFlow, TitleLoadShowsAFullBar) {
  loader->Load("UI");
  EXPECT_TRUE(loader->loaderUI->sceneObject().activeInHierarchy());
  // An x of 0 is the full bar. It is read before Settle, while the loading screen is still up.
  EXPECT_NEAR(loader->loaderUI->bar->transform().localPosition().x, 0, 1e-3);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Content(), "UI");
}

}  // namespace
}  // namespace sp
