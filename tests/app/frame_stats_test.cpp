/*
 * Feeds FrameStats scripted scene names and loading flags, then checks which frames it marks as
 * switching, which switches it lists and what ToJson writes. Durations differ from run to run and
 * are only compared with zero.
 */
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace sp {
namespace {

// Frames as the runtime reports them: the content scene after the frame and whether the loading screen is up.
FrameStats Play(const std::vector<std::pair<std::string, bool>>& frames) {
  // Every frame here counts as drawn with 7 UI draws, the number the JSON test expects.
  FrameStats s;
  for (const auto& [scene, loading] : frames) {
    s.BeginFrame();
    s.EndFrame(scene, loading, true, 7);
  }
  return s;
}

TEST(FrameStats, ASwitchRunsFromTheLoadingScreenToTheNewScenesFirstFrame) {
  const FrameStats s = Play({{"Main", true}, {"UI", false}, {"UI", false}, {"UI", true}, {"UI", true}, {"Main", true}, {"Level0", true},
                             {"Level0", false}});
  std::vector<bool> switching;
  for (const auto& f : s.frames()) switching.push_back(f.switching);
  // Loading frames are switching, and so is frame 1, where the scene name changes after loading.
  // Frame 7 is not: Level0 was already the scene in frame 6. Main in frame 5 passes under the
  // loading screen and gets no switch of its own.
  EXPECT_EQ(switching, (std::vector<bool>{true, true, false, true, true, true, true, false}));
  ASSERT_EQ(s.switches().size(), 2u);
  EXPECT_EQ(s.switches()[0].from, "Main");
  EXPECT_EQ(s.switches()[0].to, "UI");
  EXPECT_EQ(s.switches()[1].from, "UI");
  EXPECT_EQ(s.switches()[1].to, "Level0");
  EXPECT_GE(s.switches()[1].ms, 0);
  EXPECT_GT(s.firstTitleFrameMs(), 0) << "the title showed on frame 2";
}

TEST(FrameStats, TheJsonHoldsEveryFrameAndSwitch) {
  // The quote in the name must come out escaped, or the parse below fails.
  FrameStats s = Play({{"Main", true}, {"UI", false}, {"Level\"1", false}});
  s.BeginFrame();
  s.EndFrame("Level\"1", false, false, 9);
  const nlohmann::json j = nlohmann::json::parse(s.ToJson(123.4, 45.6));
  ASSERT_EQ(j["frames"].size(), 4u);
  EXPECT_EQ(j["frames"][2]["scene"], "Level\"1");
  EXPECT_TRUE(j["frames"][0]["switching"].get<bool>());
  EXPECT_GE(j["frames"][1]["wallMs"].get<double>(), 0);
  // Main to UI; the later change to the level had no loading screen.
  EXPECT_EQ(j["sceneSwitches"].size(), 1u);
  EXPECT_DOUBLE_EQ(j["peakRssMb"].get<double>(), 123.4);
  EXPECT_DOUBLE_EQ(j["peakTextureMb"].get<double>(), 45.6);
  EXPECT_TRUE(j["frames"][2]["drawn"].get<bool>());
  EXPECT_EQ(j["frames"][2]["uiDraws"], 7);
  EXPECT_FALSE(j["frames"][3]["drawn"].get<bool>());
  EXPECT_FALSE(j["frames"][3].contains("uiDraws")) << "an undrawn frame has no draws to count";
  EXPECT_GT(j["firstTitleFrameMs"].get<double>(), 0);
}

}  // namespace
}  // namespace sp
