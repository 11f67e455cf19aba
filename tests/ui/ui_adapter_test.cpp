/*
 * Puts panels on a canvas, fakes a phone's screen size, orientation and safe area, steps the
 * engine and compares each panel's offsets with the expected insets. UIAdapter takes the safe area
 * and orientation into static fields when the first panel runs, and later panels reuse them until
 * isInit is cleared. Each panel is adjusted once, on its first frame, so the phone and the mode
 * must be set before that step. The last test renders a panel and reads pixels back instead.
 */
#include "ui/ui_adapter.h"

#include <gtest/gtest.h>

#include "common/log_capture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace sp {
namespace {

using Mode = UIAdapter::AdapterMode;
using Orientation = ScreenOrientation;

struct UIAdapterTest : ::testing::Test {
  // Declared before the engine, so it is built first and destroyed last, and the capture also
  // spans the engine's own start and shutdown.
  test::LogCapture m_log{};
  Engine engine;
  Canvas* canvas{nullptr};

  void SetUp() override {
    Log::ClearLines();
  }

  // Sets the screen before the first canvas is made; later calls keep that canvas and only change
  // the screen under it. The safe area is x, y, width, height in pixels from the bottom-left
  // corner.
  void Phone(int w, int h, Orientation o, Rect safe) {
    Screen::Set(w, h, o);
    Screen::SetSafeArea(safe);
    if (!canvas) canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
  }
  // A panel stretched over the canvas, or inset by `margin` canvas units on every side.
  RectTransform* Panel(Mode mode, float margin = 0) {
    SceneObject* o = SceneObject::Create("Panel", &canvas->transform());
    auto* rt = o->AddComponent<RectTransform>();
    // With anchors on opposite corners the offsets are plain distances from the canvas edges. A
    // margin of 20 gives offsetMin (20, 20) and offsetMax (-20, -20), since inward is negative on
    // the right and top.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    rt->setOffsetMin({margin, margin});
    rt->setOffsetMax({-margin, -margin});
    // Set before any step, because the adapter reads its mode on its first frame.
    o->AddComponent<UIAdapter>()->setMode(mode);
    return rt;
  }
};

// Expected edge movements in the signs of the offsets: left and bottom are positive inward, right
// and top negative inward.
struct Insets {
  float left, bottom, right, top;  // screen pixels
};

// Turns screen pixels into canvas units by proportion, since the canvas need not be as large as
// the screen. A top of -100 on a 2400-pixel screen becomes minus one twenty-fourth of the canvas
// height.
void ExpectOffsets(const RectTransform* rt, const Canvas* canvas, Insets px, const char* what) {
  const Vector2 c = canvas->size();
  const float sw = float(Screen::width()), sh = float(Screen::height());
  EXPECT_NEAR(rt->offsetMin().x, c.x * px.left / sw, 1e-3f) << what << " left";
  EXPECT_NEAR(rt->offsetMin().y, c.y * px.bottom / sh, 1e-3f) << what << " bottom";
  EXPECT_NEAR(rt->offsetMax().x, c.x * px.right / sw, 1e-3f) << what << " right";
  EXPECT_NEAR(rt->offsetMax().y, c.y * px.top / sh, 1e-3f) << what << " top";
}

TEST_F(UIAdapterTest, EachModeMovesItsEdges) {
  struct Case {
    const char* what;
    int w, h;
    Orientation orientation;
    Rect safe;
    Mode mode;
    Insets expected;
  };
  // The right and top insets are what the rectangle leaves over. With {0, 60, 1080, 2240} on a
  // 2400-pixel screen, the bottom is 60 and the top is 2400 - 60 - 2240 = 100, written as -100.
  // With {0, 0, 2280, 1080} on a 2400-pixel width, the right is 2400 - 2280 = 120.
  const Case cases[] = {
      // A 100-pixel notch at the top of a portrait phone: only the top moves.
      {"portrait notch, all", 1080, 2400, Orientation::Portrait, {0, 0, 1080, 2300}, Mode::all, {0, 0, 0, -100}},
      {"portrait notch, up", 1080, 2400, Orientation::Portrait, {0, 0, 1080, 2300}, Mode::up, {0, 0, 0, -100}},
      {"portrait notch, down", 1080, 2400, Orientation::Portrait, {0, 0, 1080, 2300}, Mode::down, {0, 0, 0, 0}},
      // Side insets count only in landscape.
      {"portrait sides, leftRight", 1080, 2400, Orientation::Portrait, {40, 0, 1000, 2400}, Mode::leftRight, {0, 0, 0, 0}},
      {"portrait gesture bar, upDown", 1080, 2400, Orientation::Portrait, {0, 60, 1080, 2240}, Mode::upDown, {0, 60, 0, -100}},
      // A cut-out on the left of a landscape-left phone.
      {"landscape left, left", 2400, 1080, Orientation::LandscapeLeft, {120, 0, 2280, 1080}, Mode::left, {120, 0, 0, 0}},
      {"landscape left, upDown", 2400, 1080, Orientation::LandscapeLeft, {120, 0, 2280, 1080}, Mode::upDown, {0, 0, 0, 0}},
      {"landscape left, all", 2400, 1080, Orientation::LandscapeLeft, {120, 30, 2280, 1050}, Mode::all, {120, 30, 0, 0}},
      {"landscape left, right", 2400, 1080, Orientation::LandscapeLeft, {120, 0, 2280, 1080}, Mode::right, {0, 0, 0, 0}},
      // A cut-out on the right of a landscape-right phone.
      {"landscape right, right", 2400, 1080, Orientation::LandscapeRight, {0, 0, 2280, 1080}, Mode::right, {0, 0, -120, 0}},
      {"landscape right, leftRight", 2400, 1080, Orientation::LandscapeRight, {0, 0, 2280, 1080}, Mode::leftRight, {0, 0, -120, 0}},
      {"landscape right, left", 2400, 1080, Orientation::LandscapeRight, {0, 0, 2280, 1080}, Mode::left, {0, 0, 0, 0}},
      {"landscape right, up", 2400, 1080, Orientation::LandscapeRight, {0, 0, 2280, 1040}, Mode::up, {0, 0, 0, -40}},
  };
  for (const auto& c : cases) {
    // Makes the next panel capture the safe area afresh; otherwise every later case would be
    // measured against the first phone.
    UIAdapter::isInit = false;
    Phone(c.w, c.h, c.orientation, c.safe);
    // Panels of earlier cases stay on the canvas, but they have had their one adjustment and only
    // the new panel is checked.
    RectTransform* rt = Panel(c.mode);
    engine.Step(0.02f);
    ExpectOffsets(rt, canvas, c.expected, c.what);
  }
}

TEST_F(UIAdapterTest, AWholeScreenSafeAreaLeavesEveryPanelAsAuthored) {
  Phone(2400, 1080, Orientation::LandscapeLeft, {0, 0, 2400, 1080});
  for (Mode mode : {Mode::all, Mode::leftRight, Mode::upDown, Mode::left, Mode::right, Mode::up, Mode::down}) {
    RectTransform* stretched = Panel(mode);
    // The second panel tells adding a zero inset apart from overwriting the offsets with zero,
    // which the stretched panel alone could not show.
    RectTransform* inset = Panel(mode, 20);
    engine.Step(0.02f);
    EXPECT_EQ(stretched->offsetMin(), Vector2(0, 0)) << int(mode);
    EXPECT_EQ(stretched->offsetMax(), Vector2(0, 0)) << int(mode);
    EXPECT_EQ(inset->offsetMin(), Vector2(20, 20)) << int(mode);
    EXPECT_EQ(inset->offsetMax(), Vector2(-20, -20)) << int(mode);
  }
}

TEST_F(UIAdapterTest, InsetsAddToAPanelsOwnMargins) {
  Phone(1080, 2400, Orientation::Portrait, {0, 0, 1080, 2300});
  RectTransform* rt = Panel(Mode::all, 20);
  engine.Step(0.02f);
  // The notch's share of the canvas height, negative because it pushes the top edge down. It comes
  // on top of the panel's own -20, while the bottom has no inset and keeps its 20.
  const float top = canvas->size().y * -100 / 2400;
  EXPECT_NEAR(rt->offsetMax().y, -20 + top, 1e-3f);
  EXPECT_NEAR(rt->offsetMin().y, 20, 1e-3f);
}

TEST_F(UIAdapterTest, TheFirstPanelCapturesTheSafeAreaForEveryLaterOne) {
  Phone(1080, 2400, Orientation::Portrait, {0, 0, 1080, 2300});
  RectTransform* first = Panel(Mode::up);
  engine.Step(0.02f);
  // The device rotates and its safe area changes; later panels still use the first capture.
  Screen::Set(2400, 1080, Orientation::LandscapeLeft);
  Screen::SetSafeArea({120, 0, 2280, 1080});
  // Read from the current screen, this panel would move by the 120-pixel cut-out. Staying at 0
  // proves that both the rectangle and the orientation come from the first capture.
  RectTransform* later = Panel(Mode::left);
  engine.Step(0.02f);
  EXPECT_NEAR(later->offsetMin().x, 0, 1e-3f) << "the capture was portrait, so no side inset";
  EXPECT_EQ(UIAdapter::safeArea, (Rect{0, 0, 1080, 2300}));
  EXPECT_EQ(UIAdapter::orientation, Orientation::Portrait);
  // Insets are added to the offsets, so a second adjustment would push the edge further down on
  // every frame.
  const float topBefore = first->offsetMax().y;
  engine.Step(0.02f);
  EXPECT_EQ(first->offsetMax().y, topBefore) << "adjusted once, on its first frame";
}

// Without a canvas there is no size to convert pixels with, so the adapter must log the reason and
// leave the offsets unchanged.
TEST_F(UIAdapterTest, APanelOutsideACanvasIsLeftAlone) {
  Screen::Set(1080, 2400, Orientation::Portrait);
  Screen::SetSafeArea({0, 0, 1080, 2300});
  SceneObject* o = SceneObject::Create("Loose");
  auto* rt = o->AddComponent<RectTransform>();
  o->AddComponent<UIAdapter>();
  const Vector2 before = rt->offsetMax();
  engine.Step(0.02f);
  EXPECT_EQ(rt->offsetMax(), before);
  EXPECT_TRUE(Log::Contains("needs a RectTransform inside a Canvas"));
}

// The desktop build's simulated phone: a landscape window with cut-outs on both sides.
TEST(UIAdapterOnScreen, ALandscapePanelIsDrawnInsideTheSimulatedSafeArea) {
  // Outside the inner block, so the capture is still in place while the engine shuts down.
  test::LogCapture log;
  {
    Engine engine;
    DisplayOptions options;
    options.headless = true;
    options.landscape = true;
    options.hasSafeArea = true;
    // Covers x from 60 to 60 + 840 = 900, which leaves 60 pixels on each side of the 960-pixel
    // window.
    options.safeArea = Rect{60, 0, 840, 540};
    ASSERT_TRUE(engine.AddSystem(std::make_unique<GlesRenderer>(options))->ok());
    engine.AddSystem(std::make_unique<UiSystem>());
    ASSERT_EQ(Screen::width(), 960);
    SceneObject* cam = SceneObject::Create("Camera");
    // Blue behind a red panel lets the red channel alone tell whether a pixel belongs to the
    // panel.
    cam->AddComponent<Camera>()->setBackgroundColor(Color(0, 0, 1, 1));
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    SceneObject* panel = SceneObject::Create("Panel", &canvas->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    panel->AddComponent<Image>()->setColor(Color(1, 0, 0, 1));
    panel->AddComponent<UIAdapter>()->setMode(UIAdapter::AdapterMode::leftRight);
    engine.Step(0.02f);
    // The adapter moves the panel during a frame, so a second step gives a picture drawn wholly
    // after the move.
    engine.Step(0.02f);

    auto pixel = [](int x, int y) {
      auto t = Texture::Create(1, 1);
      // With no render texture active, ReadPixels takes the pixel from the screen.
      RenderTexture::setActive(nullptr);
      t->ReadPixels(Rect{float(x), float(y), 1, 1}, 0, 0);
      return t->GetPixel(0, 0);
    };
    // The samples sit 30 pixels to either side of the safe area's edges: 30 and 90 around 60, 870
    // and 930 around 900. Small rounding at an edge therefore cannot change the result.
    EXPECT_LT(pixel(30, 270).r, 0.1f) << "left cut-out stays clear";
    EXPECT_GT(pixel(90, 270).r, 0.9f) << "panel starts inside the safe area";
    EXPECT_GT(pixel(870, 270).r, 0.9f);
    EXPECT_LT(pixel(930, 270).r, 0.1f) << "right cut-out stays clear";
    EXPECT_GT(pixel(480, 5).r, 0.9f) << "upDown edges were not asked for";
  }
}

}  // namespace
}  // namespace sp
