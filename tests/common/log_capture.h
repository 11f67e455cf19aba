#pragma once
// While it lives, the log starts empty and is kept for Log::Contains without being echoed to
// stderr (set SPRAYSHOP_TEST_LOG to see it anyway); the echo is restored when it goes.
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "platform/core/log.h"

namespace sp::test {

class LogCapture {
 public:
  LogCapture() : m_previousEcho(Log::echo()) {
    Log::SetEcho(std::getenv("SPRAYSHOP_TEST_LOG") != nullptr);
    Log::ClearLines();
  }
  ~LogCapture() { Log::SetEcho(m_previousEcho); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

 private:
  bool m_previousEcho{true};
};

// One logged line holds every one of `parts`.
inline bool Logged(std::initializer_list<std::string_view> parts) {
  for (const LogLine& l : Log::Lines()) {
    bool all = true;
    for (std::string_view p : parts) all = all && l.text.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

}  // namespace sp::test
