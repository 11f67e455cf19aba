// The development scene "PaintCheck" left alone: after two idle seconds its autopilot strokes the
// spray across the cushion, so paint shows on the model with the can and its droplets at the end.
#include <gtest/gtest.h>

#include "app/game_runtime.h"
#include "common/harness.h"
#include "common/log_capture.h"
#include "painting/color_brush.h"
#include "painting/paint_check_autopilot.h"
#include "painting/paint_check_toolbar.h"
#include "painting/spray_effect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/paint/paint_canvas.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"

namespace sp {
namespace {

// The same list the game registers at boot.
void EnsureComponents() { RegisterAllComponents(); }

// Runs the scene on a bare Engine instead of the whole game. Time moves only through Run, at 60
// frames a second, so frame counts turn into seconds: 240 frames are 4 s.
class PaintCheckScene : public ::testing::Test {
  test::LogCapture m_log{};
 protected:
  void SetUp() override {
    // The stroke test requires every logged line to be Info, so lines left by earlier tests must
    // not be there.
    Log::ClearLines();
    EnsureComponents();
    DisplayOptions display;
    display.headless = true;
    engine = std::make_unique<Engine>();
    Assets::SetRoot(SPRAYSHOP_ASSET_DIR);
    auto* scenes = engine->AddSystem(std::make_unique<SceneManager>());
    ASSERT_TRUE(engine->AddSystem(std::make_unique<GlesRenderer>(display))->ok()) << "the headless renderer did not start";
    engine->AddSystem(std::make_unique<UiSystem>());
    engine->AddSystem(std::make_unique<PhysicsWorld>());
    // Loaded last, when the renderer, UI and physics systems are already in the engine.
    scene = scenes->LoadNow("PaintCheck");
    ASSERT_NE(scene, nullptr);
  }
  void TearDown() override {
    // The scene pointer is not owned by the fixture and must not be used after this.
    engine.reset();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60);
  }
  SceneObject* Find(const std::string& path) const { return scene->Find(path); }

  // Texels of the cushion's painted texture close to `c`.
  int TexelsNear(Color c) {
    auto* canvas = Find("Goods/Cushion/Body")->GetComponent<PaintCanvas>();
    auto t = canvas ? canvas->paintTexture() : nullptr;
    // A cushion without a canvas or a paint texture counts as unpainted, so a result of 0 covers
    // that case too.
    if (!t) return 0;
    int n = 0;
    const uint8_t* p = t->rawData();
    // Four bytes to a texel, of which the fourth, alpha, is ignored.
    for (size_t i = 0; i + 3 < t->rawSize(); i += 4) {
      const Color px(p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, 1);
      // The tolerance allows for blended paint. A texel 30 of 255 steps off in one channel is
      // 0.118 away and counts; at 31 steps it is 0.122 away and doesn't.
      n += glm::length(Vector3(px) - Vector3(c)) < 0.12f ? 1 : 0;
    }
    return n;
  }

  std::unique_ptr<Engine> engine{};
  Scene* scene{nullptr};
  // Each step of a gesture runs one frame through this callback. It uses the engine only when
  // called, so the finger can be built before SetUp creates it.
  Finger finger{[this] { Run(1); }};
};

TEST_F(PaintCheckScene, LeftAloneItPaintsAStrokeWithTheBrushAtItsEnd) {
  const Color pink(0xFF / 255.0f, 0x5C / 255.0f, 0x8A / 255.0f, 1);
  // 100 frames are about 1.7 s, still short of the two idle seconds.
  Run(100);
  EXPECT_EQ(TexelsNear(pink), 0) << "nothing before two idle seconds";
  // Now at frame 240, or 4 s: the stroke began at about 2 s and lasts 2.5 s, so it is still going.
  Run(140);
  EXPECT_GT(TexelsNear(pink), 300) << "a spray line on the cushion";

  auto* autopilot = Find("PaintCheck")->GetComponent<PaintCheckAutopilot>();
  EXPECT_TRUE(autopilot->driving()) << "frame 240 is in the middle of the stroke";
  auto* can = Find("UI/SprayCan")->GetComponent<ColorBrush>();
  ASSERT_TRUE(can->sceneObject().activeInHierarchy());
  EXPECT_FALSE(Find("UI/Pen")->activeSelf());
  // The tip, where paint lands next, is over the cushion.
  const Bounds b = Find("Goods/Cushion/Body")->GetComponent<Renderer>()->bounds();
  const Vector2 centre(Camera::main()->WorldToScreenPoint(b.center));
  // Measured in screen pixels from the projected centre of the cushion's bounds.
  EXPECT_LT(glm::length(can->brushPos() - centre), 150) << can->brushPos().x << "," << can->brushPos().y;
  SceneObject* spray = Find("UI/Spray");
  EXPECT_TRUE(spray->activeSelf()) << "droplets fly while spraying";
  int flying = 0;
  // The list also holds droplets that are switched off, so only the active ones are counted.
  for (auto& d : spray->GetComponent<SprayEffect>()->m_particles) flying += d->activeSelf() ? 1 : 0;
  EXPECT_GE(flying, 5);
  for (const LogLine& l : Log::Lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

TEST_F(PaintCheckScene, TheToolbarsBoundButtonsResetPickTheToolAndTheColor) {
  const Color pink(0xFF / 255.0f, 0x5C / 255.0f, 0x8A / 255.0f, 1);
  // At 5 s the stroke has been over for about half a second and the next is due at about 6.5 s,
  // which leaves room for the taps without new paint from the autopilot.
  Run(60 * 5);  // the first stroke is over; the next waits for two idle seconds
  ASSERT_GT(TexelsNear(pink), 300);
  ASSERT_TRUE(finger.Tap("UI/Toolbar/ResetButton"));
  EXPECT_EQ(TexelsNear(pink), 0);
  ASSERT_TRUE(finger.Tap("UI/Toolbar/PenButton"));
  auto* toolbar = Find("PaintCheck")->GetComponent<PaintCheckToolbar>();
  EXPECT_EQ(toolbar->tool(), 1);
  EXPECT_TRUE(Find("UI/Pen")->activeSelf());
  EXPECT_FALSE(Find("UI/SprayCan")->activeSelf());
  ASSERT_TRUE(finger.Tap("UI/Toolbar/Color1"));
  const Color blue(0x3F / 255.0f, 0xA7 / 255.0f, 0xF5 / 255.0f, 1);
  EXPECT_LT(glm::length(Vector3(Find("UI/Pen")->GetComponent<ColorBrush>()->color()) - Vector3(blue)), 0.05f);
}

TEST_F(PaintCheckScene, StrokesAlternateSprayAndPen) {
  auto* autopilot = Find("PaintCheck")->GetComponent<PaintCheckAutopilot>();
  // The pen starts at about 6.5 s, so at 7 s it is half a second into its stroke, and strokes() is
  // 1 because only the spray stroke has finished.
  Run(60 * 7);  // idle 2 s, spray 2.5 s, idle 2 s, then the pen
  EXPECT_EQ(autopilot->strokes(), 1);
  EXPECT_TRUE(autopilot->driving());
  EXPECT_TRUE(Find("UI/Pen")->activeSelf());
  EXPECT_FALSE(Find("UI/SprayCan")->activeSelf());
  const Color blue(0x3F / 255.0f, 0xA7 / 255.0f, 0xF5 / 255.0f, 1);
  Run(60);
  // The bar is far lower than the 300 texels asked of the spray: this stroke is only about 1.5 s
  // old.
  EXPECT_GT(TexelsNear(blue), 20) << "a pen line in the second color";
}

}  // namespace
}  // namespace sp
