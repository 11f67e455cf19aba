/*
 * Runs the same steps with the echo off and then on, and checks that a capture starts without
 * earlier lines, records new ones, and puts the found echo setting back when its scope ends.
 */
#include "common/log_capture.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(LogCapture, StartsEmptyKeepsLinesAndRestoresTheEchoItFound) {
  for (const bool before : {false, true}) {
    Log::SetEcho(false);
    Log::Info("from before the capture");
    Log::SetEcho(before);
    {
      test::LogCapture capture;
      EXPECT_FALSE(Log::Contains("from before the capture"));
      Log::Warning("seen {} times", 3);
      EXPECT_TRUE(test::Logged({"seen", "3 times"}));
      EXPECT_FALSE(test::Logged({"seen", "4 times"})) << "every part must be in the same line";
    }
    EXPECT_EQ(Log::echo(), before);
  }
}

}  // namespace
}  // namespace sp
