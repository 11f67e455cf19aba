/*
 * Feeds FramePacer a clock kept by the test: Wait gets the current time and how long the swap
 * blocked, and its answer is added to the clock, so nothing really sleeps. Steady frame rates and
 * a single stall are covered.
 */
#include "platform/window/frame_pacer.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

constexpr double kPeriod = 0.02;  // a 50 Hz display keeps the numbers short

struct PaceCase {
  const char* name{""};
  double swapSeconds{0};  // how long each swap blocked
  double frameSeconds{0}; // work between swaps
  double expectedWait{0}; // per frame once running
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class Pacing : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pacing, WaitsOnlyWhenTheSwapDidNotPaceTheFrame) {
  const PaceCase& c = GetParam();
  FramePacer pacer(kPeriod);
  double now = 0;
  EXPECT_EQ(pacer.Wait(now, c.swapSeconds), 0) << "the first frame starts the schedule";
  for (int frame = 0; frame < 5; ++frame) {
    // Work and swap pass before the call and the wait after it, so errors in the schedule would
    // add up over the five frames.
    now += c.frameSeconds + c.swapSeconds;
    const double wait = pacer.Wait(now, c.swapSeconds);
    EXPECT_NEAR(wait, c.expectedWait, 1e-9) << "frame " << frame;
    now += wait;
  }
}

// With a period of 0.02 s, 0.005 s of work leaves 0.015 s to wait. A swap of 0.016 s plus 0.004 s
// of work fills the period, and 0.03 s overruns it.
INSTANTIATE_TEST_SUITE_P(Cases, Pacing,
                         ::testing::Values(PaceCase{"SwapReturnsAtOnce", 0, 0.005, kPeriod - 0.005},
                                           PaceCase{"VsyncHonoured", kPeriod - 0.004, 0.004, 0},
                                           PaceCase{"FramesSlowerThanTheDisplay", 0, 0.03, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pacing, ALateFrameStartsAfreshInsteadOfRushing) {
  FramePacer pacer(kPeriod);
  pacer.Wait(0, 0);
  EXPECT_EQ(pacer.Wait(0.1, 0), 0) << "a stall (a debugger, a window drag)";
  // Counted from the stall at 0.1, the next frame is due at 0.12, so 0.015 s remain at 0.105.
  EXPECT_NEAR(pacer.Wait(0.105, 0), kPeriod - 0.005, 1e-9) << "the next frame is paced from the stall, not from before it";
}

}  // namespace
}  // namespace sp
