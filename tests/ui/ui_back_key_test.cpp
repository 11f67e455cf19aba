/*
 * Drives the back key through a running app and checks what each screen does with it: the title
 * closes its settings, a level closes its topmost dialog or returns to the title, and a screen
 * with coins in flight stays until they land. The fixture starts on the title. A test that needs
 * level screens calls OpenLevelScreens, which loads the ScreensCheck scene in the title's place,
 * and then Open, which picks the screen to show.
 */
#include "ui/ui_back_key.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/harness.h"
#include "ui/house_ad_watch.h"
#include "ui/screen_fixture.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_manager.h"
#include "ui/screens_check.h"
#include "ui/ui_level_end.h"
#include "ui/ui_reward_coin.h"

namespace sp {
namespace {

struct BackKey : ::testing::Test {
  Harness h;
  SceneLoader* loader{nullptr};
  // Null until the first OpenLevelScreens. Open and Shown dereference it, so that call has to come
  // first.
  Scene* screens{nullptr};

  void SetUp() override {
    ASSERT_TRUE(h.started()) << h.error();
    loader = App::instance()->sceneLoader();
    ASSERT_TRUE(Settle());
  }
  bool Settle() { return test::Settle(h); }
  // The screens as a level carries them, in place of the title.
  void OpenLevelScreens() {
    SceneManager& scenes = *SceneManager::current();
    // Both the loader's scene and the screens of an earlier round are unloaded, with a frame in
    // between before the fresh load, so paths looked up later are found in the new copy.
    if (loader->curScene) scenes.UnloadSceneAsync(loader->curScene.get());
    if (screens) scenes.UnloadSceneAsync(screens);
    h.RunFrames(1);
    screens = scenes.LoadNow("ScreensCheck");
    ASSERT_NE(screens, nullptr);
    h.RunFrames(2);
  }
  void Open(int screen) { screens->Find("Check")->GetComponent<ScreensCheck>()->Open(screen); }
  bool Shown(const std::string& path) const { return screens->Find(path)->activeSelf(); }
  void PressBack() { test::PressBack(h); }
  bool TitleLoading() const { return loader->sceneObject().activeSelf(); }
};

TEST_F(BackKey, OnTheTitleClosesTheSettingsAndOtherwiseDoesNothing) {
  SceneObject* settings = loader->curScene->Find("Screens/Settings");
  settings->SetActive(true);
  PressBack();
  EXPECT_FALSE(settings->activeSelf());
  EXPECT_FALSE(App::instance()->game()->IsPause());
  // The settings are closed by now, so this press finds nothing to close and must not start a load
  // either.
  PressBack();
  EXPECT_FALSE(TitleLoading()) << "the title stays";
  EXPECT_EQ(loader->curScene->name(), "UI");
}

TEST_F(BackKey, InALevelClosesTheTopmostDialogOrGoesBackToTheTitle) {
  struct Case {
    int screen;
    const char* dialog;  // nullptr: none opens
    bool toTitle;
  };
  const Case cases[] = {
      {ScreensCheck::Settings, "Screens/Settings", false},   {ScreensCheck::Store, "Screens/Store", false},
      {ScreensCheck::RewardCoin, "Screens/RewardCoin", false}, {ScreensCheck::Completed, "Screens/LevelEnd", true},
      {ScreensCheck::Failed, "Screens/Failed", true},          {ScreensCheck::Hud, nullptr, true},
  };
  for (const Case& c : cases) {
    OpenLevelScreens();
    Open(c.screen);
    h.RunFrames(2);
    if (c.dialog) {
      ASSERT_TRUE(Shown(c.dialog)) << c.dialog;
    }
    PressBack();
    // The completed screen leaves once its counter has counted the pay in.
    if (c.screen == ScreensCheck::Completed) {
      ASSERT_TRUE(h.RunUntil([&] { return TitleLoading(); }));
    }
    if (c.dialog && !c.toTitle) {
      EXPECT_FALSE(Shown(c.dialog)) << c.dialog << " closes";
    }
    EXPECT_EQ(TitleLoading(), c.toTitle) << (c.dialog ? c.dialog : "no dialog");
    // Lets a title load that this case started come to its end before the next round unloads the
    // loader's scene.
    ASSERT_TRUE(Settle());
    if (c.screen == ScreensCheck::Store) {
      EXPECT_TRUE(Shown("Screens/HUD")) << "the HUD is back";
    }
  }
}

TEST_F(BackKey, NeverSkipsCoinsThatAreFlying) {
  OpenLevelScreens();
  Game* game = App::instance()->game();
  // Starting from zero makes the balance equal to the reward: 80 * 1.5 = 120.
  game->setCoin(0);
  Open(ScreensCheck::CoinsFlying);
  h.RunFrames(1);
  PressBack();
  EXPECT_FALSE(TitleLoading());
  EXPECT_TRUE(screens->Find("Screens/LevelEnd")->GetComponent<UILevelEnd>()->creditPending());
  ASSERT_TRUE(h.RunUntil([&] { return TitleLoading(); })) << "the coins land, then the title";
  EXPECT_EQ(game->coin(), 120) << "the ad's 80 at ratio 1.5, where the meter stood as the reward came; the level itself paid when it completed";

  ASSERT_TRUE(Settle());
  OpenLevelScreens();
  Open(ScreensCheck::RewardCoin);
  h.RunFrames(1);
  auto* dialog = screens->Find("Screens/RewardCoin")->GetComponent<UIRewardCoin>();
  // The reward sets the coins flying, so the back press right after it has to leave the dialog
  // open until they land.
  dialog->OnRewardCallback();
  PressBack();
  EXPECT_TRUE(Shown("Screens/RewardCoin"));
  ASSERT_TRUE(h.RunUntil([&] { return !Shown("Screens/RewardCoin"); }));
  // The 120 from the first half is still in the balance, and the dialog adds its 300, which makes
  // 420.
  EXPECT_EQ(game->coin(), 120 + 300);
}

}  // namespace
}  // namespace sp
