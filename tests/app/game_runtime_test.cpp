/*
 * Starts the game in the harness at a chosen moment and checks how the clock and the random seed
 * follow from the options.
 */
#include "app/game_runtime.h"

#include <gtest/gtest.h>

#include "common/harness.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace sp {
namespace {

const std::int64_t kEve = *Clock::ParseIso8601("2026-12-23T23:59:30Z");

TEST(GameRuntimeClock, NowAndSeedStartTheRunAndFixedStepsAdvanceTheDate) {
  Harness h({.fixedStep = 0.5, .now = kEve, .seed = 42});
  ASSERT_TRUE(h.started()) << h.error();
  EXPECT_TRUE(Time::deterministic());
  EXPECT_EQ(Random::seed(), 42u);
  EXPECT_EQ(Clock::now(), kEve);
  // 60 frames of 0.5 s add 30 s, just enough to carry 23:59:30 over midnight to the next day.
  h.RunFrames(60);
  EXPECT_EQ(Clock::FormatIso8601(Clock::now()), "2026-12-24T00:00:00Z");
}

TEST(GameRuntimeClock, WithoutASeedTheRunIsSeededFromItsClock) {
  Harness h({.now = kEve});
  ASSERT_TRUE(h.started()) << h.error();
  EXPECT_EQ(Random::seed(), std::uint64_t(kEve)) << "--now alone repeats a run's draws";
}

}  // namespace
}  // namespace sp
