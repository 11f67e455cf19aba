// Every scene file the game ships loads cleanly: no unknown types or fields, no dangling references.
#include <gtest/gtest.h>

#include "common/harness.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"

namespace sp {
namespace {

class ShippedScene : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedScene, LoadsWithoutErrors) {
  HarnessOptions o;
  o.scene = GetParam();
  Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(5);
  for (const auto& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << GetParam() << ": " << line.text;
}

INSTANTIATE_TEST_SUITE_P(All, ShippedScene,
                         ::testing::Values("Main", "UI", "Level0", "Level1", "LevelSoldCG", "RenderCheck", "PaintCheck", "Gallery"));

}  // namespace
}  // namespace sp
