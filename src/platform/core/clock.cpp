/*
 * Supplies UTC time, either from the system clock or from a chosen moment plus the time elapsed
 * since, and converts between Unix seconds, calendar fields and ISO 8601 text. Set records the
 * chosen moment with both the frame time and the steady clock, and each later read measures from
 * one of the two. The calendar conversions go through a day count, with the time of day handled
 * separately.
 */
#include "platform/core/clock.h"

#include "platform/core/random.h"
#include "platform/core/run_reset.h"

#include <chrono>
#include <cmath>
#include <fmt/format.h>

#include "platform/core/time.h"

namespace sp {

namespace {
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil calendar algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end. For 1970-01-01 this gives y = 1969, era 4, yoe 369, doy 306 and doe
  // 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, DateTime& out) {
  z += 719468;
  // Division truncates toward zero, so negative values are shifted first to round down to the
  // right 400-year era.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  out.day = int(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March as 0, so 10 is January, and the year line below adds back the 1 for
  // January and February.
  out.month = int(mp < 10 ? mp + 3 : mp - 9);
  out.year = int(yoe + era * 400 + (out.month <= 2));
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Expects a month of 1 to 12; the parser checks that before it calls.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view s, size_t& pos, size_t count, int& out) {
  // On failure the position does not move, though `out` may already be changed.
  if (pos + count > s.size()) return false;
  out = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  pos += count;
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}
}  // namespace

std::int64_t Clock::now() {
  // Frame steps summed in floats land a hair short of whole seconds.
  return std::int64_t(std::floor(nowSeconds() + 1e-4));
}

double Clock::nowSeconds() {
  if (!s_set) {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
  }
  // The mode is looked up on every read, which works because Set stored an origin for both clocks.
  const double elapsed = Time::deterministic() ? Time::unscaledTime() - s_originFrameTime : SteadySeconds() - s_originRealTime;
  return double(s_origin) + elapsed;
}

void Clock::Set(std::int64_t unixSeconds) {
  s_set = true;
  s_origin = unixSeconds;
  s_originFrameTime = Time::unscaledTime();
  s_originRealTime = SteadySeconds();
}

// The run seed comes from the clock, so both go back together, clock first.
[[maybe_unused]] const bool kReset = RunReset::Add([] {
  Clock::Reset();
  Random::Reset();
});

void Clock::Reset() {
  s_set = false;
  s_origin = 0;
  s_originFrameTime = 0;
  s_originRealTime = 0;
}

DateTime Clock::ToDateTime(std::int64_t t) {
  // Rounds down for times before 1970: t = -1 gives day -1 and second 86399, which is 1969-12-31
  // 23:59:59.
  const std::int64_t days = (t >= 0 ? t : t - 86399) / 86400;
  const std::int64_t secs = t - days * 86400;
  DateTime d;
  CivilFromDays(days, d);
  d.hour = int(secs / 3600);
  d.minute = int(secs / 60 % 60);
  d.second = int(secs % 60);
  return d;
}

std::int64_t Clock::ToUnixSeconds(const DateTime& d) {
  // Fields are not range-checked here; ParseIso8601 does that before it calls.
  return DaysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

std::string Clock::FormatIso8601(std::int64_t t) {
  const DateTime d = ToDateTime(t);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

std::optional<std::int64_t> Clock::ParseIso8601(std::string_view s) {
  DateTime d;
  size_t p = 0;
  if (!Digits(s, p, 4, d.year) || !Expect(s, p, '-') || !Digits(s, p, 2, d.month) || !Expect(s, p, '-') || !Digits(s, p, 2, d.day) ||
      !Expect(s, p, 'T') || !Digits(s, p, 2, d.hour) || !Expect(s, p, ':') || !Digits(s, p, 2, d.minute) || !Expect(s, p, ':') ||
      !Digits(s, p, 2, d.second))
    return std::nullopt;
  // The month test comes before DaysInMonth, which uses the month as an array index. A second of
  // 60 is refused.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) || d.hour > 23 || d.minute > 59 || d.second > 59)
    return std::nullopt;
  if (p < s.size() && s[p] == '.') {
    const size_t start = ++p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
    // A dot needs at least one digit after it.
    if (p == start) return std::nullopt;
  }
  int offset = 0;  // seconds east of UTC
  if (!Expect(s, p, 'Z')) {
    if (p >= s.size() || (s[p] != '+' && s[p] != '-')) return std::nullopt;  // without a zone the moment is unknown
    const int sign = s[p++] == '+' ? 1 : -1;
    int hh = 0, mm = 0;
    if (!Digits(s, p, 2, hh) || !Expect(s, p, ':') || !Digits(s, p, 2, mm) || hh > 23 || mm > 59) return std::nullopt;
    offset = sign * (hh * 3600 + mm * 60);
  }
  // Text left over after the zone makes the whole string invalid.
  if (p != s.size()) return std::nullopt;
  // Local time east of UTC is ahead, so the offset is subtracted: 12:00:00+02:00 is 10:00:00Z.
  return ToUnixSeconds(d) - offset;
}

// Truncates toward zero, so 119 s is 1 minute and -59 s is 0.
std::int64_t Clock::MinutesBetween(std::int64_t from, std::int64_t to) { return (to - from) / 60; }

}  // namespace sp
