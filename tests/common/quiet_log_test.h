#pragma once
// A test whose log starts empty and is kept for Log::Contains without being echoed to stderr.
#include <gtest/gtest.h>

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

}  // namespace sp::test
