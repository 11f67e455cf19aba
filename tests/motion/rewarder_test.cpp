/*
 * Steps a 700-wide meter frame by frame and checks where its arrow stands and which ratio that
 * place gives. SetUp loads the screen and shows it, so a test begins with the arrow at the left
 * end. Frames add up within a test, so changing one frame count shifts the positions expected
 * after it.
 */
#include "motion/rewarder.h"

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "ui/screen_fixture.h"

namespace sp {
namespace {

// A 700-long bar: seven segments of 100, the arrow starting at its left end (x = -350).
const char* kMeter = R"([
  {"name": "Meter", "active": false, "components": [{"type": "RectTransform", "m_sizeDelta": [700, 60]},
    {"type": "Rewarder", "m_arrow": "Canvas/Meter/Arrow", "m_moveDis": 700}],
   "children": [{"name": "Arrow", "components": [{"type": "RectTransform", "m_anchoredPosition": [-350, 0]}]}]}
])";

struct Meter : test::ScreenFixture {
  Rewarder* meter{nullptr};
  void SetUp() override {
    ScreenFixture::SetUp();
    LoadScreens(kMeter);
    meter = Get<Rewarder>("Canvas/Meter");
    Show("Canvas/Meter");
  }
  // Local x runs from -350 to 350; adding 350 turns it into the distance from the left end.
  float ArrowX() const { return Find("Canvas/Meter/Arrow")->transform().localPosition().x + 350; }
};

TEST_F(Meter, TheRatioIsTheSegmentUnderTheArrowAndTheArrowBouncesAtBothEnds) {
  // 600 units a second at 60 frames a second: 10 a frame.
  struct Step {
    int frames;
    float x;
    float ratio;
  };
  // The first four rows add up to 70 frames, or 700 units. There 700 / 100 gives 7, one past the
  // last segment index 6, so the end has to count as part of the last segment.
  const Step steps[] = {{5, 50, 1.5f},  {30, 350, 3},   {20, 550, 2},  {15, 700, 1.5f},  // right end: the last segment
                        {1, 690, 1.5f}, {35, 340, 3}, {34, 0, 1.5f}, {1, 10, 1.5f}};    // back, and out again
  for (const Step& s : steps) {
    h.RunFrames(s.frames);
    EXPECT_NEAR(ArrowX(), s.x, 0.01f) << "after " << s.frames << " more frames";
    EXPECT_EQ(meter->Ratio(), s.ratio) << "at " << s.x;
  }
}

TEST_F(Meter, RunsWhileTheGameIsPausedAndFreezesWhenItselfIsPaused) {
  game->setIsPause(true);
  h.RunFrames(35);
  EXPECT_NEAR(ArrowX(), 350, 0.01f);
  meter->setIsPause(true);
  h.RunFrames(30);
  EXPECT_NEAR(ArrowX(), 350, 0.01f);
  EXPECT_EQ(meter->Ratio(), 3);
  meter->setIsPause(false);
  h.RunFrames(10);
  EXPECT_NEAR(ArrowX(), 450, 0.01f) << "resumes from where it stood";
}

TEST_F(Meter, EachShowingRestartsFromTheLeftEnd) {
  h.RunFrames(40);
  // The arrow now stands at 400 and is paused, so the new showing has to clear both.
  meter->setIsPause(true);
  Find("Canvas/Meter")->SetActive(false);
  Show("Canvas/Meter");
  EXPECT_NEAR(ArrowX(), 0, 0.01f);
  EXPECT_FALSE(meter->IsPause());
  EXPECT_EQ(meter->Ratio(), 1.5f);
}

}  // namespace
}  // namespace sp
