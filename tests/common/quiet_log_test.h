#pragma once
// A test whose log starts empty and is kept for Log::Contains without being echoed to stderr.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "platform/core/log.h"

namespace sp::test {

class QuietLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearLines();
  }
  void TearDown() override { Log::SetEcho(true); }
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
