/*
 * Drives a scroll view with simulated touches, with a set velocity and with a set normalized
 * position, then reads back where the content ended up. The fixture puts seven buttons in a masked
 * strip, all sharing one click counter, so a test can tell a drag from a tap. Position 0 shows the
 * left end and 1 the right end; the content's x offset runs from 0 to -800 between them.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace sp {
namespace {

// A 600-unit-wide strip at (200, 400) showing 1400 units of content: 800 units can scroll.
class Strip : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Image* view = Box("Strip", {200, 400}, {600, 200}, Color(0.9f, 0.9f, 0.9f, 1));
    view->sceneObject().AddComponent<RectMask>();
    SceneObject* content = Element("Content", {0, 0}, {1400, 200}, &view->sceneObject());
    for (int i = 0; i < 7; ++i) {
      // The icons start at 20, 220 and so on up to 1220, so the last one ends at 1380 and leaves
      // the same 20-unit margin.
      Image* icon = Box("Icon", {float(i) * 200 + 20, 20}, {160, 160}, Color(1, 0, 0, 1), content);
      icon->sceneObject().AddComponent<Button>()->onClick.Add(this, [this] { ++clicks; });
    }
    scroll = view->sceneObject().AddComponent<ScrollRect>();
    scroll->setContent(content->GetComponent<RectTransform>());
    Step();
  }
  ScrollRect* scroll{nullptr};
  int clicks{0};
};

TEST_F(Strip, DraggingScrollsTheContentAndTakesTheClickAway) {
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
  // 100 screen pixels left is 200 canvas units: a quarter of the scrollable length.
  scroll->setInertia(false);
  // Canvas x 300 is 100 units into the strip, on the first icon (20..180), so a click would be
  // counted if the drag did not take it away.
  finger.Drag({At(WindowPx({300, 500})), At(WindowPx({300, 500}) - Vector2(100, 0))}, 5);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-3f);
  EXPECT_EQ(clicks, 0);
  // The content has moved 200 units, so the same point is now at 300 in the content, on the second
  // icon (220..380).
  finger.Tap(WindowPx({300, 500}));
  EXPECT_EQ(clicks, 1) << "a tap without moving still clicks";
}

TEST_F(Strip, ADragThePauseCutsStopsWhereItWasAndTheHeldFingerMovesNothing) {
  scroll->setInertia(false);
  const Vector2 start = WindowPx({300, 500});
  finger.Down(start);
  // Five moves of 20 pixels add up to 100 pixels, or 200 of the 800 units: 0.25.
  for (int i = 1; i <= 5; ++i) finger.Move(start - Vector2(20.0f * float(i), 0));
  Input::Feed({InputEvent::Kind::Pause});
  Step();
  const float cut = scroll->horizontalNormalizedPosition();
  EXPECT_NEAR(cut, 0.25f, 1e-3f);
  Input::Feed({InputEvent::Kind::Resume});
  // The finger goes on to 200 pixels, which would read 0.5 if the drag had survived the pause.
  for (int i = 6; i <= 10; ++i) finger.Move(start - Vector2(20.0f * float(i), 0));
  finger.Up(start - Vector2(200, 0));
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), cut, 1e-4f) << "the finger held on after the pause drags nothing";
  EXPECT_EQ(clicks, 0);
}

TEST_F(Strip, ReleasedWithSpeedItGlidesOnSlowsDownAndStopsAtTheEnd) {
  scroll->setVelocity({-400, 0});
  Step(5);
  const float after5 = scroll->horizontalNormalizedPosition();
  EXPECT_GT(after5, 0.0f);
  EXPECT_LT(glm::length(scroll->velocity()), 400.0f) << "inertia slows it down";
  // A negative x velocity moves the content left, towards position 1. This one is far too fast for
  // the remaining distance, so it must be stopped at the end and not overshoot.
  scroll->setVelocity({-100000, 0});
  Step(3);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
  EXPECT_EQ(scroll->velocity(), Vector2(0, 0)) << "it stops at the end";
}

TEST_F(Strip, NormalizedPositionPlacesTheContent) {
  scroll->setHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
  // Half of the 800 scrollable units, to the left.
  EXPECT_NEAR(scroll->content()->anchoredPosition().x, -400, 0.01f);
  // A value outside 0..1 is clamped to the nearest end.
  scroll->setHorizontalNormalizedPosition(2);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(Strip, IconsScrolledOutOfTheViewportAreNeitherDrawnNorTapped) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 0, 1));
  scroll->setHorizontalNormalizedPosition(0.25f);  // the icon at 20..180 now sits at -180..-20, outside the view
  Step();
  // Canvas x 150 is 50 units left of the strip, where the first icon (canvas 20..180) would show
  // if the mask did not clip it.
  EXPECT_TRUE(test::Near(ScreenPixel(int(Px({150, 500}).x), int(Px({150, 500}).y)), Color(0, 0, 0, 1))) << "clipped";
  finger.Tap(WindowPx({150, 500}));
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace sp
