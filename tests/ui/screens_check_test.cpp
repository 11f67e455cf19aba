// Every shipped scene, and every screen of the screens' scene, in English and Chinese: no text
// overflows its box or shows a character the font lacks. With SPRAYSHOP_SCREENSHOTS=DIR set, the
// screens are also saved there as pictures, for people to look at.
#include "ui/screens_check.h"
#include "ui/ui_title.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/harness.h"
#include "ui/screen_fixture.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"

namespace sp {
namespace {

struct SceneInLanguage {
  const char* scene;
  const char* lang;
};

class TextFits : public ::testing::TestWithParam<SceneInLanguage> {
 protected:
  void ExpectNoTextWarning(const std::string& where) {
    for (const auto& line : Log::Lines()) {
      EXPECT_EQ(line.text.find(Text::kOverflowWarning), std::string::npos) << where << ": " << line.text;
      EXPECT_EQ(line.text.find(Text::kMissingGlyphWarning), std::string::npos) << where << ": " << line.text;
    }
  }
  void Shot(Harness& h, const std::string& name) {
    const char* dir = std::getenv("SPRAYSHOP_SCREENSHOTS");
    if (!dir || !*dir) return;
    EXPECT_TRUE(h.Screenshot(std::string(dir) + "/" + name + "_" + GetParam().lang + ".png"));
  }
};

// The scene on top of the main scene, so the App speaks the language and the Game keeps the coins.
TEST_P(TextFits, InEveryScreen) {
  const SceneInLanguage p = GetParam();
  HarnessOptions o;
  o.lang = p.lang;
  Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  SceneLoader* loader = App::instance()->sceneLoader();
  ASSERT_TRUE(test::Settle(h));
  const std::string scene = p.scene;
  if (scene == "UI") {
    // A painted look for the first character, so its page shows it.
    Game* game = App::instance()->game();
    auto skin = Texture::Create(256, 256);
    const Color stripes[] = {{1, 0.56f, 0.75f, 1}, {0.37f, 0.83f, 0.65f, 1}, {1, 0.79f, 0.24f, 1}, {0.38f, 0.71f, 0.97f, 1}};
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) skin->SetPixel(x, y, stripes[(x / 32 + y / 64) % 4]);
    game->setCurSkinTexture(skin);
    game->setCurNeckDecorationIndex(1);
    h.RunFrames(1);
    game->ToTitle();
    ASSERT_TRUE(test::Settle(h));
    UITitle* title = loader->curScene->Find("Title")->GetComponent<UITitle>();
    for (int page : {0, 1, 3}) {
      title->setPage(page);
      h.RunFrames(10);
      ExpectNoTextWarning("title page " + std::to_string(page));
      Shot(h, "title_page" + std::to_string(page));
    }
    return;
  }
  SceneManager& scenes = *SceneManager::current();
  if (loader->curScene) scenes.UnloadSceneAsync(loader->curScene.get());
  h.RunFrames(2);
  Scene* loaded = scenes.LoadNow(scene);
  ASSERT_NE(loaded, nullptr);
  h.RunFrames(10);
  ExpectNoTextWarning(scene);
  if (scene != "ScreensCheck") return;

  App::instance()->game()->setCoin(1234);
  ScreensCheck* check = loaded->Find("Check")->GetComponent<ScreensCheck>();
  ASSERT_NE(check, nullptr);
  h.RunFrames(2);
  Shot(h, "hud");
  struct Step {
    int screen;
    int frames;
    const char* name;
  };
  const Step steps[] = {{ScreensCheck::Store, 5, "store"},           {ScreensCheck::Settings, 5, "settings"},
                        {ScreensCheck::Completed, 100, "completed"}, {ScreensCheck::CoinsFlying, 45, "coins"},
                        {ScreensCheck::RewardCoin, 5, "reward"},     {ScreensCheck::RewardCoinReady, 5, "reward_ready"},
                        {ScreensCheck::Failed, 20, "failed"}};
  for (const Step& s : steps) {
    // Each screen on a fresh copy of the scene, as a player meets it.
    scenes.UnloadSceneAsync(loaded);
    h.RunFrames(1);
    loaded = scenes.LoadNow(scene);
    ASSERT_NE(loaded, nullptr);
    h.RunFrames(2);
    loaded->Find("Check")->GetComponent<ScreensCheck>()->Open(s.screen);
    h.RunFrames(s.frames);
    ExpectNoTextWarning(s.name);
    Shot(h, s.name);
  }
}

INSTANTIATE_TEST_SUITE_P(All, TextFits,
                         ::testing::Values(SceneInLanguage{"UI", "en"}, SceneInLanguage{"UI", "zh"}, SceneInLanguage{"Level0", "en"},
                                           SceneInLanguage{"Level0", "zh"}, SceneInLanguage{"Level1", "en"}, SceneInLanguage{"Level1", "zh"},
                                           SceneInLanguage{"LevelSoldCG", "en"}, SceneInLanguage{"LevelSoldCG", "zh"},
                                           SceneInLanguage{"PaintCheck", "en"}, SceneInLanguage{"PaintCheck", "zh"},
                                           SceneInLanguage{"ScreensCheck", "en"}, SceneInLanguage{"ScreensCheck", "zh"}),
                         [](const auto& info) { return std::string(info.param.scene) + "_" + info.param.lang; });

}  // namespace
}  // namespace sp
