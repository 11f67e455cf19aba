// A stroke in the workshop that the app's background or a full-screen overlay cuts short, through
// the window's input path and the desktop's house ads: the stroke ends as if the finger lifted,
// once, painting nothing more; a finger still held afterwards paints only after a new press.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/level_fixture.h"
#include "levels/goods.h"
#include "levels/level1.h"
#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "painting/stroke_history.h"
#include "platform/core/input.h"
#include "platform/core/input_script.h"
#include "platform/core/input_script_player.h"
#include "platform/core/time.h"
#include "platform/paint/paint_canvas.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/sdk/service_clock.h"
#include "services/ads_manager.h"

namespace sp {
namespace {

const std::string kCtl = "Canvas/Safe/Controls/";

HarnessOptions DesktopAds() {
  HarnessOptions o;
  o.desktopServices = true;
  o.fixedStep = 0.05;  // the ads' countdowns in fewer frames
  return o;
}

class StrokeInterruptions : public ::testing::Test {
 protected:
  explicit StrokeInterruptions(HarnessOptions options = {}) : f(options) {}
  test::LevelFixture f;
  Level1* level{nullptr};

  void SetUp() override {
    ASSERT_TRUE(f.h.started()) << f.h.error();
    ASSERT_TRUE(f.OpenWorkshop(0, 0, 0));
    level = f.Get<Level1>("Level1");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));  // the spray step
    ASSERT_TRUE(f.h.Tap(kCtl + "SprayList/Content/Item0"));
    ASSERT_TRUE(painter()->isActiveAndEnabled());
    ASSERT_TRUE(tool());
  }

  MousePainter* painter() const { return level->mousePainter; }
  ColorBrush* tool() const { return painter()->brushObj.get(); }
  int strokes() const { return level->history->size(); }
  bool spraying() const { return tool()->m_sprayEffect && tool()->m_sprayEffect->activeSelf(); }
  std::vector<uint8_t> Paint() const {
    auto t = level->goods->canvas()->paintTexture();
    return t ? std::vector<uint8_t>(t->rawData(), t->rawData() + t->rawSize()) : std::vector<uint8_t>{};
  }
  // The window point where the pointer puts the spray's tip over the goods.
  Vector2 OnGoods() const {
    const Vector3 s = Camera::main()->WorldToScreenPoint(level->goods->transform().position() + Vector3(0, 0.05f, 0));
    const Vector2 tipOffset = tool()->brushPos() - Vector2(tool()->transform().position());
    return WindowPoint(Vector2(s.x, s.y) - tipOffset);
  }
  // Plays `text` from the next frame on, its frame numbers counted from there.
  void Script(const std::string& text) {
    std::string error;
    auto script = InputScript::Parse(text, "interruption.txt", &error);
    ASSERT_TRUE(script) << error;
    for (auto& e : script->events) e.frame += Time::frameCount();
    Engine::instance().AddSystem(std::make_unique<InputScriptPlayer>(*script));
  }
};

// The desktop's house ads, so an app-open ad shows on the resume.
class UnderAnAd : public StrokeInterruptions {
 protected:
  UnderAnAd() : StrokeInterruptions(DesktopAds()) {}
};

TEST_F(UnderAnAd, AnAppOpenAdOnResumeEndsTheStrokeAndTheHeldFingerSpraysNothingAfterItCloses) {
  AdsManager& ads = AdsManager::instance();
  ads.canShowSplash = true;  // as after the first interstitial asked for
  ASSERT_TRUE(f.h.RunUntil([&] { return ads.sad != nullptr; })) << "an app-open ad loads";
  const Vector2 p = OnGoods();
  Finger& finger = f.h.finger();
  const int before = strokes();
  ASSERT_TRUE(finger.Down(p));
  ASSERT_TRUE(finger.Move(p + Vector2(20, 0)));
  ASSERT_TRUE(painter()->isDown);
  const std::vector<uint8_t> underAd = Paint();
  // The finger stays down while the app is away; the ad greets its return.
  Input::Feed({InputEvent::Kind::Pause});
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(finger.Move(p + Vector2(20, 15.0f * float(i))));
  EXPECT_EQ(Paint(), underAd) << "nothing paints in the background";
  SetNowUtcSecondsForTests(NowUtcSeconds() + 31);  // away long enough for an app-open ad
  Input::Feed({InputEvent::Kind::Resume});
  ClearNowUtcOverride();
  ASSERT_TRUE(f.h.RunUntil([] { return DesktopOverlay::instance().root() && DesktopOverlay::instance().root()->name() == "AppOpenAd"; }));
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(finger.Move(p + Vector2(20 - 10.0f * float(i), 30)));
  EXPECT_FALSE(painter()->isDown);
  EXPECT_FALSE(spraying()) << "no droplets under the ad";
  EXPECT_EQ(Paint(), underAd) << "nothing paints under the ad";
  EXPECT_EQ(strokes(), before + 1) << "the stroke ended once, as one undo step";

  // The finger is still down when the ad goes (its back key, once it may be closed).
  ASSERT_TRUE(f.h.RunUntil([] { return DesktopOverlay::instance().Find("Close") != nullptr; }));
  Input::Feed({InputEvent::Kind::Key});
  ASSERT_TRUE(f.h.RunUntil([] { return !DesktopOverlay::instance().showing(); }));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(finger.Move(p + Vector2(-10.0f * float(i), 0)));
  EXPECT_FALSE(painter()->isDown) << "the spray does not go on by itself";
  EXPECT_FALSE(spraying());
  EXPECT_EQ(Paint(), underAd);
  ASSERT_TRUE(finger.Up(p));
  EXPECT_EQ(Paint(), underAd) << "lifting that finger paints nothing either";
  EXPECT_EQ(strokes(), before + 1);

  ASSERT_TRUE(finger.Down(p + Vector2(0, 60)));
  EXPECT_TRUE(painter()->isDown) << "a new press is a new stroke";
  EXPECT_NE(Paint(), underAd);
  ASSERT_TRUE(finger.Up(p + Vector2(0, 60)));
  f.h.RunFrames(1);
  EXPECT_EQ(strokes(), before + 2);
}

// The scripted services: nothing shows on the resume, so the pause alone cuts the stroke.
using AcrossAPause = StrokeInterruptions;

TEST_F(AcrossAPause, APauseFromAnInputScriptEndsTheStrokeWithoutPaintingToWhereTheFingerWent) {
  const Vector2 p = OnGoods();
  const int x = int(p.x), y = int(p.y);
  const int before = strokes();
  // Down and moving; the pause comes with a long move in its frame, the resume later; the finger
  // moves on, held, then lifts and presses again.
  Script(fmt::format("0 down {0} {1}\n1 move {2} {1}\n2 move {3} {4}\n2 pause\n6 resume\n7 move {5} {1}\n8 move {0} {4}\n9 up {0} {4}\n"
                     "11 down {0} {6}\n12 up {0} {6}\n",
                     x, y, x + 20, x + 80, y + 60, x - 40, y + 40));
  f.h.RunFrames(2);
  ASSERT_TRUE(painter()->isDown);
  const std::vector<uint8_t> beforePause = Paint();
  f.h.RunFrames(1);
  EXPECT_FALSE(painter()->isDown) << "the pause ended the stroke";
  EXPECT_FALSE(spraying());
  EXPECT_EQ(Paint(), beforePause) << "nothing painted to where the finger was when the app paused";
  f.h.RunFrames(8);
  EXPECT_EQ(Paint(), beforePause) << "the finger held across the resume paints nothing, nor does its lift";
  EXPECT_EQ(strokes(), before + 1) << "one stroke, ended once";
  f.h.RunFrames(2);
  EXPECT_NE(Paint(), beforePause) << "a new press after the resume paints";
  f.h.RunFrames(1);
  EXPECT_EQ(strokes(), before + 2);
}

}  // namespace
}  // namespace sp
