/*
 * Runs the renderer headless and checks what its display options lead to: the size, orientation
 * and safe area seen through the static Screen functions, and the PNG written as a screenshot. The
 * renderer takes its options when it is constructed, so each case fills them in before adding it
 * to the engine.
 */
#include <gtest/gtest.h>

#include "common/log_capture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/gles_renderer.h"

namespace sp {
namespace {

TEST(DisplayOptions, LandscapeAndSafeAreaSimulateAPhone) {
  test::LogCapture log;
  {
    Engine engine;
    DisplayOptions o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    // Landscape swaps the portrait size, 540 by 960 becoming 960 by 540. The safe area is given in
    // the swapped coordinates: 60 + 840 = 900 leaves 60 pixels free at both ends.
    o.landscape = true;
    o.hasSafeArea = true;
    o.safeArea = Rect{60, 0, 840, 540};
    engine.AddSystem(std::make_unique<GlesRenderer>(o));
    ASSERT_TRUE(engine.GetSystem<GlesRenderer>()->ok());
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::height(), 540);
    EXPECT_TRUE(Screen::landscape());
    EXPECT_EQ(Screen::safeArea(), (Rect{60, 0, 840, 540}));
  }
  {
    // The first engine is gone by now, so the values read below come from the second renderer's
    // defaults.
    Engine engine;
    DisplayOptions o;
    o.headless = true;
    engine.AddSystem(std::make_unique<GlesRenderer>(o));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 540, 960})) << "without a simulated notch the safe area is the screen";
  }
}

TEST(DisplayOptions, ScreenshotIsAStandardPngOfTheLastFrame) {
  test::LogCapture log;
  Engine engine;
  DisplayOptions o;
  o.headless = true;
  o.screenshotPath = std::string(::testing::TempDir()) + "/sp-shot.png";
  engine.AddSystem(std::make_unique<GlesRenderer>(o));
  engine.Step(0.02f);
  ASSERT_TRUE(engine.GetSystem<GlesRenderer>()->SaveScreenshotIfRequested());
  FILE* f = std::fopen(o.screenshotPath.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[24] = {};
  EXPECT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
  std::fclose(f);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
  // A PNG stores its width at byte 16 and its height at byte 20, high byte first: 540 arrives as
  // 0, 0, 2, 28, and 2 * 256 + 28 = 540.
  const int w = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
  const int h = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  std::remove(o.screenshotPath.c_str());
  EXPECT_FALSE(engine.GetSystem<GlesRenderer>()->SaveScreenshot("/nonexistent-dir/x.png"));
  EXPECT_TRUE(Log::Contains("/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace sp
