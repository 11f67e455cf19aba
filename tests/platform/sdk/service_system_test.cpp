// The pointer around a full-screen overlay: a press in progress when one opens or closes ends there,
// while a tap that comes right after either still lands where the player aimed it.
#include <gtest/gtest.h>

#include "common/harness.h"
#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/desktop_overlay.h"

namespace sp {
namespace {

DesktopOverlay& Overlay() { return DesktopOverlay::instance(); }

// What the game below the overlay sees of the pointer.
class PointerLog : public Behaviour {
 public:
  int downs{0}, ups{0}, cancels{0};

 protected:
  void OnFrame() override {
    downs += Input::pointerDown() ? 1 : 0;
    ups += Input::pointerUp() ? 1 : 0;
    cancels += Input::pointerCancelled() ? 1 : 0;
  }
};

struct AroundAnOverlay : ::testing::Test {
  Harness h;
  PointerLog* log{nullptr};
  int clicks{0};

  void SetUp() override {
    ASSERT_TRUE(h.started()) << h.error();
    h.RunFrames(5);
    log = SceneObject::Create("PointerLog")->AddComponent<PointerLog>();
  }
  void ShowDialog() {
    Overlay().Show(DesktopOverlay::Kind::Review, "Dialog", DesktopOverlay::kBackdrop, [this](SceneObject* root) {
      DesktopOverlay::LabelButton(root, "Ok", "", "OK", {0, 0}, {300, 120}, Color(0.2f, 0.2f, 0.3f, 1), [this] {
        ++clicks;
        Overlay().Close();
      });
    });
  }
};

TEST_F(AroundAnOverlay, TapsTheFrameAfterItOpensOrClosesLand) {
  ShowDialog();
  ASSERT_TRUE(h.Tap("Ok")) << "in the frame the overlay's pause reaches the game";
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Overlay().showing());
  ASSERT_TRUE(h.finger().Down(At(270, 200)));  // in the frame the resume reaches the game
  h.RunFrames(2);
  ASSERT_TRUE(h.finger().Up(At(270, 200)));
  EXPECT_EQ(log->downs, 1);
  EXPECT_EQ(log->ups, 1);
  EXPECT_EQ(log->cancels, 0);
}

TEST_F(AroundAnOverlay, AFingerHeldAcrossItsOpeningOrClosingIsHeardOnlyAfterANewPress) {
  // Held on the game when the overlay opens.
  ASSERT_TRUE(h.finger().Down(At(270, 200)));
  ShowDialog();
  h.RunFrames(2);
  EXPECT_EQ(log->cancels, 1);
  ASSERT_TRUE(h.finger().Up(At(270, 200)));
  // Held on the overlay when it closes.
  ASSERT_TRUE(h.finger().Down("Ok"));
  Overlay().Close();
  h.RunFrames(2);
  EXPECT_EQ(log->cancels, 2);
  ASSERT_TRUE(h.finger().Up(At(270, 200)));
  EXPECT_EQ(log->downs, 1) << "only the first press reached the game";
  EXPECT_EQ(log->ups, 0) << "neither lift did";
  EXPECT_EQ(clicks, 0);
  ASSERT_TRUE(h.Tap(At(270, 200)));
  EXPECT_EQ(log->downs, 2);
  EXPECT_EQ(log->ups, 1);
}

}  // namespace
}  // namespace sp
