/*
 * Checks where anchors, pivots, sizes and offsets put a rectangle, and how the canvas scales to
 * different screens, without drawing anything. Elements are described in canvas units and mostly
 * checked in screen pixels, which at the default size are half as many. A changed rectangle
 * reaches screenRect through canvas->Layout(), so the tests call it between a change and such a
 * check.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace sp {
namespace {

// Layout without drawing: a 540 x 960 screen shows the 1080 x 1920 canvas at half size.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    canvasObject = SceneObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  // Ends with a layout, so the caller can read screenRect at once. Tests that change the element
  // or the screen afterwards call Layout again themselves.
  RectTransform* Add(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 anchoredPosition) {
    auto* rt = SceneObject::Create("E", &canvasObject->transform())->AddComponent<RectTransform>();
    rt->setAnchorMin(anchorMin);
    rt->setAnchorMax(anchorMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(sizeDelta);
    rt->setAnchoredPosition(anchoredPosition);
    canvas->Layout();
    return rt;
  }
  // Being a member, the engine is built before SetUp creates objects in it, and every test gets a
  // fresh one.
  Engine engine;
  SceneObject* canvasObject{nullptr};
  Canvas* canvas{nullptr};
};

struct Placement {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect screen;  // expected, pixels
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const Placement& p, std::ostream* os) { *os << p.what; }

class Placements : public Layout, public ::testing::WithParamInterface<Placement> {};

TEST_P(Placements, PutTheRectangleWhereTheAnchorsSay) {
  const Placement& p = GetParam();
  RectTransform* rt = Add(p.anchorMin, p.anchorMax, p.pivot, p.sizeDelta, p.anchoredPosition);
  const Rect r = rt->screenRect();
  EXPECT_NEAR(r.x, p.screen.x, 0.01f) << p.what;
  EXPECT_NEAR(r.y, p.screen.y, 0.01f) << p.what;
  EXPECT_NEAR(r.width, p.screen.width, 0.01f) << p.what;
  EXPECT_NEAR(r.height, p.screen.height, 0.01f) << p.what;
}

// Anchors are fractions of the canvas, and sizeDelta is added to the span between them. Centred:
// the middle (540, 960) less half of 200 x 100 is (440, 910), halved to (220, 455). Stretched with
// a margin: 1080 - 100 by 1920 - 200 is 980 x 1720, which leaves 50 and 100 units at the left and
// bottom, so (25, 50, 490, 860) in pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placements,
    ::testing::Values(Placement{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {220, 455, 100, 50}},
                      Placement{"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {40, 60}, {20, 30, 100, 50}},
                      Placement{"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -40}, {430, 890, 100, 50}},
                      Placement{"stretched over the canvas with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {25, 50, 490, 860}},
                      Placement{"stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 300}, {0, 100}, {0, 50, 540, 150}}));

// The bottom edge moves up 100 units and the top edge down 200. In pixels that is 50 for the
// bottom and (1920 - 200) / 2 = 860 for the top.
TEST_F(Layout, CornerOffsetsMoveTheEdgesOfAStretchedPanel) {
  RectTransform* rt = Add({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt->setOffsetMin({0, 100});
  rt->setOffsetMax({0, -200});
  canvas->Layout();
  EXPECT_EQ(rt->offsetMin(), Vector2(0, 100));
  EXPECT_EQ(rt->offsetMax(), Vector2(0, -200));
  const Rect r = rt->screenRect();
  EXPECT_NEAR(r.y, 50, 0.01f);
  EXPECT_NEAR(r.y + r.height, 860, 0.01f);
  EXPECT_NEAR(r.width, 540, 0.01f);
  // rect() is in canvas units, so the height is 1620 here and not the 810 pixels seen on screen.
  EXPECT_NEAR(rt->rect().height, 1920 - 300, 0.01f);
}

TEST_F(Layout, ScreenPointToLocalPointIsRelativeToThePivot) {
  RectTransform* rt = Add({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
  Vector2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*rt, {270, 480}, nullptr, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  // This pixel is (50, 25) away from the pivot at (270, 480), which doubles to (100, 50), the
  // top-right corner of the 200 x 100 rectangle.
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*rt, {320, 505}, nullptr, local));
  EXPECT_NEAR(local.x, 100, 1e-3f) << "canvas units: one screen pixel is two units here";
  EXPECT_NEAR(local.y, 50, 1e-3f);
  // The rectangle spans x 220 to 320 in pixels, so 300 is inside and 330 is outside.
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*rt, {300, 490}));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*rt, {330, 490}));
}

TEST_F(Layout, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* rt = Add({0, 0}, {0, 0}, {0, 0}, {100, 100}, {10, 20});
  rt->transform().setLocalPosition(rt->transform().localPosition() + Vector3(5, -5, 0));
  // Holds before any layout has run: (10, 20) plus (5, -5) is (15, 15), which the layout below
  // then shows at x 7.5 pixels.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(15, 15));
  canvas->Layout();
  EXPECT_NEAR(rt->screenRect().x, 7.5f, 1e-3f) << "the next layout keeps the moved place";
}

TEST_F(Layout, AnchoredElementsFollowTheCanvasWhenTheScreenChanges) {
  RectTransform* rt = Add({1, 1}, {1, 1}, {1, 1}, {100, 100}, {0, 0});
  // At this size one canvas unit is one pixel, so an element pinned to the top-right corner must
  // end at (1080, 1920).
  Screen::Set(1080, 1920, ScreenOrientation::Portrait);
  canvas->Layout();
  EXPECT_NEAR(rt->screenRect().max().x, 1080, 0.01f);
  EXPECT_NEAR(rt->screenRect().max().y, 1920, 0.01f);
}

// A match of 0 scales by the width ratio to 1080, 1 by the height ratio to 1920, and values
// between blend the two.
struct ScreenShape {
  int w, h;
  float match;
  float scale;
};

void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.w << "x" << s.h << " match " << s.match; }

class CanvasScale : public Layout, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(CanvasScale, FillsThePhoneShapedScreen) {
  Screen::Set(GetParam().w, GetParam().h, GetParam().w > GetParam().h ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
  canvas->setMatchWidthOrHeight(GetParam().match);
  EXPECT_NEAR(canvas->scaleFactor(), GetParam().scale, 1e-3f);
  const Vector2 size = canvas->size();
  // Whatever the match, the canvas size times the scale has to give back the real screen width.
  EXPECT_NEAR(size.x * canvas->scaleFactor(), float(GetParam().w), 0.01f);
  EXPECT_NEAR(canvas->rectTransform()->rect().height, size.y, 0.01f);
}

// For 1080 x 2400 the width ratio is 1 and the height ratio 2400 / 1920 = 1.25. Halfway is their
// geometric mean, the square root of 1.25 or 1.118034, and not the average 1.125. For 960 x 540
// matched by height it is 540 / 1920 = 0.28125.
INSTANTIATE_TEST_SUITE_P(Shapes, CanvasScale,
                         ::testing::Values(ScreenShape{540, 960, 0.5f, 0.5f}, ScreenShape{1080, 2400, 0, 1.0f}, ScreenShape{1080, 2400, 1, 1.25f},
                                           ScreenShape{1080, 2400, 0.5f, 1.118034f}, ScreenShape{960, 540, 1, 0.28125f}));

}  // namespace
}  // namespace sp
