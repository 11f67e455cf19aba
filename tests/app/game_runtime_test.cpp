/*
 * Starts the whole runtime, through the harness or directly, and checks what the launch options
 * settle at its start: the clock, the random seed and the data directory. Clock, Random and
 * Preferences are reached globally, so the checks read them without going through the runtime
 * object.
 */
#include "app/game_runtime.h"

#include <gtest/gtest.h>

#include "common/harness.h"
#include "common/log_capture.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace sp {
namespace {

// Thirty seconds before midnight: 60 steps of 0.5 s end exactly on the next date.
const std::int64_t kEve = *Clock::ParseIso8601("2026-12-23T23:59:30Z");

TEST(GameRuntimeClock, NowAndSeedStartTheRunAndFixedStepsAdvanceTheDate) {
  Harness h({.fixedStep = 0.5, .now = kEve, .seed = 42});
  ASSERT_TRUE(h.started()) << h.error();
  EXPECT_TRUE(Time::deterministic());
  EXPECT_EQ(Random::seed(), 42u);
  EXPECT_EQ(Clock::now(), kEve);
  h.RunFrames(60);
  EXPECT_EQ(Clock::FormatIso8601(Clock::now()), "2026-12-24T00:00:00Z");
}

TEST(GameRuntimeClock, WithoutASeedTheRunIsSeededFromItsClock) {
  Harness h({.now = kEve});
  ASSERT_TRUE(h.started()) << h.error();
  EXPECT_EQ(Random::seed(), std::uint64_t(kEve)) << "--now alone repeats a run's draws";
}

TEST(GameRuntimeStart, AnUnwritableDataDirectoryStartsAndPlaysWithoutSaving) {
  LaunchOptions o;
  o.headless = true;
  o.dataDir = "/proc/sprayshop-cannot-write-here";  // /proc takes no new folders, even from root
  std::string error;
  // Made before the start, so that messages logged during it are caught too.
  test::LogCapture log;
  auto rt = GameRuntime::Start(o, &error);
  // A folder that cannot be written is reported in the log and is no reason to fail the start.
  ASSERT_NE(rt, nullptr) << error;
  for (int i = 0; i < 5; ++i) rt->Step();
  EXPECT_TRUE(Log::Contains("/proc/sprayshop-cannot-write-here"));
  EXPECT_TRUE(Log::Contains("the game plays without saving and saves again as soon as a write succeeds"));
  EXPECT_TRUE(Preferences::instance().HasKey("coin")) << "the first start's progress is kept for the run";
  EXPECT_EQ(Preferences::instance().GetInt("colorItem0_0_0"), 1);
}

}  // namespace
}  // namespace sp
