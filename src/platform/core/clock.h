#pragma once
// The game's UTC date and time. Every date rule reads it (ad expiry, catalogue freshness, photo
// names), so a run can start at a chosen moment and, in fixed-step runs, advance with the frames.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

struct DateTime {  // UTC calendar fields
  int year{1970};
  int month{1};  // 1..12
  int day{1};    // 1..31
  int hour{0};
  int minute{0};
  int second{0};
  bool operator==(const DateTime&) const = default;
};

class Clock {
 public:
  static std::int64_t now();                          // UTC seconds since 1970-01-01T00:00:00Z
  static double nowSeconds();                         // the same with the fraction, for gaps shorter than a second
  static DateTime utcNow() { return ToDateTime(now()); }
  static void Set(std::int64_t unixSeconds);          // reads this now, then runs on: by the frame step in deterministic runs, else in real time
  static bool isSet() { return s_set; }               // false: the system clock
  static void Reset();                                // back to the system clock; once per run, with the engine

  static DateTime ToDateTime(std::int64_t unixSeconds);
  static std::int64_t ToUnixSeconds(const DateTime& utc);
  static std::string FormatIso8601(std::int64_t unixSeconds);              // "2026-12-23T10:00:00Z"
  static std::optional<std::int64_t> ParseIso8601(std::string_view text);  // YYYY-MM-DDTHH:MM:SS, optional .fraction (dropped), then Z or +HH:MM / -HH:MM
  static std::int64_t MinutesBetween(std::int64_t from, std::int64_t to);  // whole minutes from `from` to `to`, negative when `to` is earlier

 private:
  static inline bool s_set{false};
  static inline std::int64_t s_origin{0};        // what the clock read when it was set
  static inline double s_originFrameTime{0};     // the engine's unscaled time then
  static inline double s_originRealTime{0};      // and the steady clock's
};

}  // namespace sp
