#pragma once
// Static facade over the analytics SDK: one start-up check and named events without parameters.
#include <string>
#include <vector>

namespace sp {

class AnalyticsManager {
 public:
  static void Init();
  static void LogEvent(const std::string& name);
  static const std::vector<std::string>& loggedEvents();  // this run's events, oldest first
};

}  // namespace sp
