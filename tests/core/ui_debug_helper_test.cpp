/*
 * Checks the on-screen debug line, which shows frame rate, frame time and memory. The formatting
 * is tested as a pure function, then the component runs inside a small scene written to a
 * temporary directory, where Engine::Step supplies exact frame times and the helper writes its
 * line into a Text.
 */
#include "core/ui_debug_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_runtime.h"
#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"

namespace sp {
namespace {

TEST(UIDebugHelperLine, FormatsEachFigureInItsShortestForm) {
  struct Case {
    float frameTime;
    uint64_t allocated, reserved;
    const char* line;
  };
  constexpr uint64_t MB = 1024 * 1024;
  const Case cases[] = {
      {0.02f, 0, 0, "50 FPS (20ms) 0/0MB"},
      {0.016f, 150 * MB + 1, 512 * MB, "62 FPS (16ms) 150.1/512MB"},
      {0.05f, MB / 2, 3 * MB / 2, "20 FPS (50ms) 0.5/1.5MB"},
      {0.0125f, 0, 3 * MB + MB / 4, "80 FPS (12.5ms) 0/3.3MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(UIDebugHelper::FormatLine(c.frameTime, c.allocated, c.reserved), c.line);
}

// The helper as a scene places it: on an object, writing into a text found by its path.
struct UIDebugHelperScene : ::testing::Test {
  test::LogCapture m_log{};
  test::TempDir m_tmp{};
  std::string dir{m_tmp.path()};
  std::unique_ptr<Engine> engine;
  Text* text{nullptr};
  UIDebugHelper* helper{nullptr};

  void SetUp() override {
    Log::ClearLines();
    RegisterAllComponents();  // the engine's and the game's, as the binary boots
    std::filesystem::create_directories(dir + "/scenes");
    // The directory must exist first, as ofstream creates none. The unnamed stream closes at the
    // end of this statement, so the scene is fully on disk before LoadNow reads it.
    std::ofstream(dir + "/scenes/Debug.json") << R"({"objects": [
      {"name": "Fps", "components": [{"type": "Text", "m_text": "authored"}]},
      {"name": "Helper", "components": [{"type": "UIDebugHelper", "m_text": "Fps"}]}]})";
    engine = std::make_unique<Engine>();
    Assets::SetRoot(dir);
    Scene* s = engine->AddSystem(std::make_unique<SceneManager>())->LoadNow("Debug");
    ASSERT_NE(s, nullptr);
    text = s->Find("Fps")->GetComponent<Text>();
    helper = s->Find("Helper")->GetComponent<UIDebugHelper>();
    ASSERT_TRUE(text && helper);
  }
  void TearDown() override {
    // The scene's objects go with the engine, so text and helper must not be used after this.
    engine.reset();
  }
};

TEST_F(UIDebugHelperScene, TheFirstLineShowsAboutTenTimesTheFrameRate) {
  engine->Step(0.02f);
  EXPECT_NEAR(helper->smoothedFrameTime(), 0.002f, 1e-6f);
  EXPECT_NEAR(std::stoi(text->text()), 500, 1) << text->text();
}

TEST_F(UIDebugHelperScene, ASteadyFrameSettlesAtItsRateAndKeepsRunningWhilePaused) {
  // At a tenth of the gap per frame, 150 frames leave about 0.9^150 of the starting error, far too
  // little to alter the printed figures.
  for (int i = 0; i < 150; ++i) engine->Step(0.02f);
  EXPECT_TRUE(text->text().starts_with("50 FPS (20ms) ")) << text->text();
  // A time scale of 0 stops scaled time, so the line can only move on to 25 FPS if the helper
  // measures unscaled frame time.
  Time::setTimeScale(0);
  for (int i = 0; i < 150; ++i) engine->Step(0.04f);
  EXPECT_TRUE(text->text().starts_with("25 FPS (40ms) ")) << text->text();
  // The process holds memory, so the reserved total is never zero.
  EXPECT_TRUE(text->text().ends_with("MB")) << text->text();
  EXPECT_EQ(text->text().find("/0MB"), std::string::npos) << text->text();
}

}  // namespace
}  // namespace sp
