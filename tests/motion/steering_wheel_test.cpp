/*
 * Feeds pointer positions to an on-screen wheel and checks the direction, angle and knob position
 * it derives from them. The fixture builds a pad with a knob and shows it centred on (400, 300),
 * so pointer positions are read relative to that point. Input reaches the wheel through an engine
 * step, after which the tests read the results.
 */
#include "motion/steering_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/log_capture.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace sp {
namespace {

// A 300-wide pad with a 100-wide knob: the knob travels 100 from the centre.
class SteeringWheelTest : public ::testing::Test {
  test::LogCapture m_log{};
 protected:
  SteeringWheelTest() {
    pad = SceneObject::Create("Pad");
    pad->AddComponent<RectTransform>()->setSizeDelta({300, 300});
    knob = SceneObject::Create("Dot", &pad->transform());
    knob->AddComponent<RectTransform>()->setSizeDelta({100, 100});
    // The pad is hidden while the wheel is added, so m_dot is set before the wheel is first shown.
    pad->SetActive(false);
    wheel = pad->AddComponent<SteeringWheel>();
    wheel->m_dot = knob;
    wheel->Show({400, 300, 0});
  }

  void PointerAt(Vector2 p) {
    Input::FeedMove(p);
    engine.Step(0.02f);
  }

  Engine engine;
  SceneObject* pad{nullptr};
  SceneObject* knob{nullptr};
  SteeringWheel* wheel{nullptr};
};

// (300 - 100) / 2 = 100, which keeps the knob's edge within the pad.
TEST_F(SteeringWheelTest, KnobTravelIsHalfTheDifferenceOfTheWidths) { EXPECT_FLOAT_EQ(wheel->minR(), 100); }

TEST_F(SteeringWheelTest, DirectionAngleAndKnobFollowThePointer) {
  struct Case {
    Vector2 pointer;
    Vector2 vector;
    float angle;
    Vector2 knob;
  };
  const float h = std::sqrt(0.5f);
  // The angle is measured from straight up and grows clockwise. For (460, 300) the offset is (60,
  // 0): the vector is scaled to length 1, while the knob keeps the 60 because it is below the
  // limit of 100.
  const Case cases[] = {
      {{400, 350}, {0, 1}, 0, {0, 50}},              // up, inside the pad
      {{460, 300}, {1, 0}, 90, {60, 0}},             // right
      {{340, 300}, {-1, 0}, -90, {-60, 0}},          // left
      {{400, 100}, {0, -1}, 180, {0, -100}},         // down, outside: on the rim
      {{1400, 1300}, {h, h}, 45, {100 * h, 100 * h}},  // far away diagonally: on the rim
      {{400, 300}, {0, 0}, 0, {0, 0}},               // dead centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
    PointerAt(c.pointer);
    EXPECT_NEAR(wheel->vector().x, c.vector.x, 1e-5f);
    EXPECT_NEAR(wheel->vector().y, c.vector.y, 1e-5f);
    // Straight down is both 180 and -180, so only the size is compared here; the sign is checked
    // below for the other cases.
    EXPECT_NEAR(std::abs(wheel->angle()), std::abs(c.angle), 1e-3f);
    if (c.angle != 180) {
      EXPECT_NEAR(wheel->angle(), c.angle, 1e-3f);
    }
    const Vector3 k = knob->transform().localPosition();
    EXPECT_NEAR(k.x, c.knob.x, 1e-3f);
    EXPECT_NEAR(k.y, c.knob.y, 1e-3f);
  }
}

TEST_F(SteeringWheelTest, VectorIsZeroRightAfterShowingAndHiding) {
  PointerAt({460, 300});
  ASSERT_NE(wheel->vector(), Vector2(0, 0));
  wheel->Hide();
  EXPECT_FALSE(pad->activeSelf());
  EXPECT_EQ(wheel->vector(), Vector2(0, 0));
  // Hide has already zeroed the vector, so it is made non-zero again to prove that Show clears it
  // too.
  wheel->setVector({1, 0});
  wheel->Show({100, 100, 0});
  EXPECT_EQ(wheel->vector(), Vector2(0, 0));
  EXPECT_EQ(pad->transform().position(), Vector3(100, 100, 0));
}

}  // namespace
}  // namespace sp
