#pragma once
// Static facade over the analytics SDK: one start-up check and named events without parameters.
#include <string>
#include <string_view>

namespace sp {

class AnalyticsManager {
 public:
  static void Init();
  static void LogEvent(const std::string& eventName);
  static void Reset();  // a new run: every name is reported afresh

  // The SDK silently drops names it does not accept; this is the accepted form that keeps the
  // meaning: 1..40 letters, digits and underscores, a letter first, no reserved prefix.
  static std::string SentEventName(std::string_view raw);
};

}  // namespace sp
