#pragma once
// A test whose log starts empty and is kept for Log::Contains without being echoed to stderr.
#include <gtest/gtest.h>

#include <optional>

#include "common/log_capture.h"

namespace sp::test {

class QuietLogTest : public ::testing::Test {
 protected:
  void SetUp() override { m_log.emplace(); }
  void TearDown() override { m_log.reset(); }

 private:
  std::optional<LogCapture> m_log{};
};

}  // namespace sp::test
