/*
 * Loads one scene written as JSON and checks that the game's motion and UI behaviours are created
 * from it, take their authored fields and have acted on them after one engine step. The fixture
 * registers the component types before anything loads, then points Assets at a temporary root that
 * holds its own scenes directory and a link to the real sprites. Load writes the JSON there as
 * scene T and returns the loaded scene.
 */
#include "ui/ui_components.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_runtime.h"
#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "core/app.h"
#include "motion/anim_over.h"
#include "motion/clip.h"
#include "motion/motion_components.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/text_lange_adapter.h"
#include "ui/ui_adapter.h"
#include "ui/ui_lange_adapter.h"

namespace sp {
namespace {

// Scenes name the game's motion and UI behaviours and their fields; sprites come from the baked art.
struct GameUIScene : ::testing::Test {
  test::LogCapture m_log{};
  test::TempDir tmp;
  // Initialised from tmp, so it has to stay declared after it: members are constructed in the
  // order of declaration.
  std::string dir{tmp.path()};
  std::unique_ptr<Engine> engine;
  SceneManager* scenes{nullptr};

  void SetUp() override {
    // The test quotes the last log line when a load fails, so lines from earlier tests must be
    // gone.
    Log::ClearLines();
    RegisterAllComponents();  // the engine's and the game's, as the binary boots
    RegisterMotionComponents();
    RegisterGameUIComponents();
    RegisterMotionComponents();  // a second call changes nothing
    std::filesystem::create_directories(dir + "/scenes");
    std::filesystem::create_directory_symlink(std::filesystem::path(SPRAYSHOP_ASSET_DIR) / "sprites", dir + "/sprites");
    engine = std::make_unique<Engine>();
    scenes = engine->AddSystem(std::make_unique<SceneManager>());
    Assets::SetRoot(dir);
  }
  // The engine owns the scene manager, so the raw scenes pointer is dead after this.
  void TearDown() override { engine.reset(); }
  Scene* Load(const std::string& json) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadNow reads it. A further call overwrites the same file.
    std::ofstream(dir + "/scenes/T.json") << json;
    return scenes->LoadNow("T");
  }
};

TEST_F(GameUIScene, BehavioursAndTheirFieldsLoadFromAScene) {
  Screen::Set(1080, 2400, ScreenOrientation::Portrait);
  // Leaves 100 of the 2400 pixels outside the safe area. The panel checks below expect them to
  // come off the top edge and leave the bottom one alone.
  Screen::SetSafeArea({0, 0, 1080, 2300});
  Scene* s = Load(R"({"objects": [
    {"name": "App", "components": [{"type": "App", "m_language": 2}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [
         {"type": "RectTransform", "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]},
         {"type": "UIAdapter", "m_mode": 5}],
       "children": [
         {"name": "Star", "components": [{"type": "Image"},
            {"type": "Clip", "m_sprites": ["sprites/decals/star.png", "sprites/decals/heart.png"], "m_curFrame": 1}]},
         {"name": "Logo", "components": [{"type": "Image"},
            {"type": "UILangeAdapter", "m_sprites": ["sprites/decals/paw.png", "sprites/decals/flower.png"]}]},
         {"name": "Title", "components": [{"type": "Text", "m_text": "authored"},
            {"type": "TextLangeAdapter", "m_cnString": "商店", "m_enString": "Shop", "m_cnStrings": [], "m_enStrings": []}]},
         {"name": "Burst", "children": [{"name": "Sparks", "components": [{"type": "AnimOver"}]}]}]}]}]})");
  ASSERT_NE(s, nullptr) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
  // The checks below look at effects as well as loaded fields, such as the replaced title text and
  // the moved panel edge, so the behaviours get a step to run first.
  engine->Step(0.02f);

  auto* star = s->Find("Canvas/Panel/Star")->GetComponent<Clip>();
  EXPECT_EQ(star->TotalFrames(), 2);
  EXPECT_EQ(star->CurFrame(), 1);
  // Frames count from zero, so frame 1 is the second sprite, heart.png. The clip must have handed
  // it to the Image on the same object, which is told here by the texture's width.
  EXPECT_EQ(s->Find("Canvas/Panel/Star")->GetComponent<Image>()->sprite()->texture()->width(),
            Assets::Load<Sprite>("sprites/decals/heart.png")->texture()->width());

  auto* logo = s->Find("Canvas/Panel/Logo")->GetComponent<UILangeAdapter>();
  EXPECT_EQ(logo->CurFrame(), 1) << "the scene's App speaks Chinese";
  EXPECT_EQ(s->Find("Canvas/Panel/Title")->GetComponent<Text>()->text(), "商店");

  auto* panel = s->Find("Canvas/Panel")->GetComponent<RectTransform>();
  EXPECT_LT(panel->offsetMax().y, 0) << "mode up pulled the top edge under the notch";
  EXPECT_EQ(panel->offsetMin(), Vector2(0, 0));

  // The scene gives this component no fields, so its presence is what there is to check.
  EXPECT_NE(s->Find("Canvas/Panel/Burst/Sparks")->GetComponent<AnimOver>(), nullptr);
}

}  // namespace
}  // namespace sp
