/*
 * Checks calendar conversion in both directions and how the clock moves. The calendar tests are
 * table checks that need no engine. The others run with an Engine, because the clock's state
 * belongs to a run: it follows the system until Set, then advances with the frame step in
 * deterministic runs and with real time otherwise, and a new Engine puts it back on the system
 * clock.
 */
#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace sp {
namespace {

struct Moment {
  std::int64_t unix;
  DateTime utc;
  const char* iso;
};

TEST(ClockCalendar, SecondsDateFieldsAndTextAgree) {
  // Each row goes through all four conversions. The row at -1 needs rounding down: it is second
  // 86399 of day -1, while division towards zero would give day 0. The last two rows lie past the
  // signed 32-bit limit of 2147483647.
  for (const Moment& m : {
           Moment{0, {1970, 1, 1, 0, 0, 0}, "1970-01-01T00:00:00Z"},
           Moment{-1, {1969, 12, 31, 23, 59, 59}, "1969-12-31T23:59:59Z"},
           Moment{951782400, {2000, 2, 29, 0, 0, 0}, "2000-02-29T00:00:00Z"},  // a leap century
           Moment{1709210096, {2024, 2, 29, 12, 34, 56}, "2024-02-29T12:34:56Z"},
           Moment{1798020000, {2026, 12, 23, 10, 0, 0}, "2026-12-23T10:00:00Z"},
           Moment{4102444799, {2099, 12, 31, 23, 59, 59}, "2099-12-31T23:59:59Z"},
           Moment{4107542400, {2100, 3, 1, 0, 0, 0}, "2100-03-01T00:00:00Z"},  // 2100 has no 29 February
       }) {
    SCOPED_TRACE(m.iso);
    EXPECT_EQ(Clock::ToDateTime(m.unix), m.utc);
    EXPECT_EQ(Clock::ToUnixSeconds(m.utc), m.unix);
    EXPECT_EQ(Clock::FormatIso8601(m.unix), m.iso);
    EXPECT_EQ(Clock::ParseIso8601(m.iso), m.unix);
  }
}

TEST(ClockCalendar, ParsesOffsetsAndFractionsAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> unix;
  };
  const std::int64_t base = 1798020000;  // 2026-12-23T10:00:00Z
  // The first four rows are one moment: the fraction is dropped, not rounded, and the offset is
  // subtracted, so 18:00 at +08:00, 04:30 at -05:30 and 01:00 the next day at +15:00 are all 10:00
  // UTC.
  for (const Case& c : {
           Case{"2026-12-23T10:00:00.750Z", base},
           Case{"2026-12-23T18:00:00+08:00", base},
           Case{"2026-12-23T04:30:00-05:30", base},
           Case{"2026-12-24T01:00:00+15:00", base},
           Case{"", std::nullopt},
           Case{"2026-12-23", std::nullopt},
           Case{"2026-12-23T10:00:00", std::nullopt},  // no zone: which moment is unknown
           Case{"2026-12-23 10:00:00Z", std::nullopt},
           Case{"2026-12-23T10:00Z", std::nullopt},
           Case{"26-12-23T10:00:00Z", std::nullopt},
           Case{"2026-12-23T10:00:00Zjunk", std::nullopt},
           Case{" 2026-12-23T10:00:00Z", std::nullopt},
           Case{"2026-12-23T10:00:00.Z", std::nullopt},
           Case{"2026-12-23T10:00:00+8", std::nullopt},
           Case{"2026-13-01T10:00:00Z", std::nullopt},
           Case{"2026-00-10T10:00:00Z", std::nullopt},
           Case{"2026-02-29T10:00:00Z", std::nullopt},
           Case{"2026-04-31T10:00:00Z", std::nullopt},
           Case{"2026-12-00T10:00:00Z", std::nullopt},
           Case{"2026-12-23T24:00:00Z", std::nullopt},
           Case{"2026-12-23T10:60:00Z", std::nullopt},
           Case{"2026-12-23T10:00:60Z", std::nullopt},
           Case{"2026-12-23T10:00:00+24:00", std::nullopt},
           Case{"yesterday", std::nullopt},
       }) {
    EXPECT_EQ(Clock::ParseIso8601(c.text), c.unix) << '"' << c.text << '"';
  }
}

TEST(ClockCalendar, MinutesBetweenCountsWholeMinutesEitherWay) {
  struct Case {
    std::int64_t from, to, minutes;
  };
  // Partial minutes are cut towards zero: 30 to 149 is 119 s, so 1, and 59 to 0 is -59 s, so 0 and
  // not -1.
  for (const Case& c : {Case{0, 59, 0}, Case{0, 60, 1}, Case{30, 149, 1}, Case{0, 25 * 3600, 1500}, Case{120, 0, -2}, Case{59, 0, 0}}) {
    EXPECT_EQ(Clock::MinutesBetween(c.from, c.to), c.minutes) << c.from << " -> " << c.to;
  }
}

class ClockRun : public ::testing::Test {
 protected:
  static std::int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  }
  Engine engine;
};

TEST_F(ClockRun, FollowsTheSystemClockUntilSet) {
  EXPECT_FALSE(Clock::isSet());
  // Two readings taken one after the other can fall on either side of a second, hence the margin.
  EXPECT_NEAR(double(Clock::now()), double(SystemNow()), 2);
}

TEST_F(ClockRun, AdvancesWithTheFrameStepInDeterministicRuns) {
  Time::setDeterministic(true);
  const std::int64_t start = *Clock::ParseIso8601("2026-12-23T23:59:30Z");
  Clock::Set(start);
  EXPECT_EQ(Clock::now(), start);
  for (int i = 0; i < 49; ++i) engine.Step(0.02f);
  EXPECT_EQ(Clock::now(), start) << "49 steps of 0.02 s are still short of a second";
  // 0.02f lies slightly below 0.02, so the exact sum of fifty is a hair short of 1 s, yet the
  // second must turn here.
  engine.Step(0.02f);
  EXPECT_EQ(Clock::now(), start + 1);
  // 29 s more makes 1500 steps, 30 s in all, from 23:59:30 to midnight.
  for (int i = 0; i < 29 * 50; ++i) engine.Step(0.02f);
  EXPECT_EQ(Clock::FormatIso8601(Clock::now()), "2026-12-24T00:00:00Z");
  EXPECT_EQ(Clock::utcNow().day, 24);
  Time::setTimeScale(0);
  for (int i = 0; i < 50; ++i) engine.Step(0.02f);
  EXPECT_EQ(Clock::now(), start + 31) << "a paused game's date goes on";
}

TEST_F(ClockRun, OutsideDeterministicRunsASetClockRunsInRealTime) {
  const std::int64_t start = *Clock::ParseIso8601("2026-12-23T10:00:00Z");
  Clock::Set(start);
  for (int i = 0; i < 100; ++i) engine.Step(1.0f);  // frames claiming 100 s pass in an instant
  // Real time may cross into the next second during the loop; following the frame steps would give
  // 100.
  EXPECT_LE(Clock::now() - start, 1);
}

TEST(ClockReset, EachEngineStartsOnTheSystemClock) {
  {
    Engine first;
    // This is 1970, so a clock left set would also fail the date check below.
    Clock::Set(0);
  }
  Engine second;
  EXPECT_FALSE(Clock::isSet());
  EXPECT_GT(Clock::now(), *Clock::ParseIso8601("2024-01-01T00:00:00Z"));
}

}  // namespace
}  // namespace sp
