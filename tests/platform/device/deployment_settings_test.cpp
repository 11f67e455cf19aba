/*
 * Loads small deployment files and checks the ad pacing values that result. A missing or bad value
 * takes its own default without affecting its neighbours. The settings live in one shared
 * instance, so each test ends by resetting the run state.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "platform/core/run_reset.h"
#include "platform/device/deployment_settings.h"

namespace sp {
namespace {

// Returns a reference into the shared settings, not a copy, so the values must be read before the
// reset. The temporary stream closes at the end of its statement, which puts the text on disk
// before Load reads it.
const AdPacing& LoadPacing(const test::TempDir& dir, const std::string& json) {
  std::ofstream(dir / "deployment.json") << json;
  DeploymentSettings::Load(dir / "deployment.json");
  return DeploymentSettings::instance().adPacing;
}

TEST(AdPacingSettings, DefaultsWhenTheFileLeavesThemOut) {
  test::LogCapture log;
  test::TempDir dir;
  const AdPacing& p = LoadPacing(dir, R"({"packageIdentifier": "com.sprayshop.game"})");
  EXPECT_EQ(p.interstitialGapSeconds, 30);
  EXPECT_EQ(p.appOpenMinBackgroundSeconds, 30);
  EXPECT_TRUE(p.interstitialOnStepButtons);
  EXPECT_EQ(p.rewardedLoadTimeoutSeconds, 8);
  RunReset::ResetAll();
}

// The bad values are a string for a number, a number for a boolean, and a negative time; only the
// gap of 45 is usable.
TEST(AdPacingSettings, GoodValuesAreTakenAndEachBadOneFallsBackAloneWithOneLine) {
  test::LogCapture log;
  test::TempDir dir;
  const AdPacing& p = LoadPacing(dir, R"({"packageIdentifier": "com.sprayshop.game",
      "interstitialGapSeconds": 45, "appOpenMinBackgroundSeconds": "soon",
      "interstitialOnStepButtons": 1, "rewardedLoadTimeoutSeconds": -3})");
  EXPECT_EQ(p.interstitialGapSeconds, 45);
  EXPECT_EQ(p.appOpenMinBackgroundSeconds, 30);
  EXPECT_TRUE(p.interstitialOnStepButtons);
  EXPECT_EQ(p.rewardedLoadTimeoutSeconds, 8);
  EXPECT_TRUE(test::Logged({"appOpenMinBackgroundSeconds", "default 30"}));
  EXPECT_TRUE(test::Logged({"interstitialOnStepButtons", "default true"}));
  EXPECT_TRUE(test::Logged({"rewardedLoadTimeoutSeconds", "default 8"}));
  EXPECT_FALSE(test::Logged({"interstitialGapSeconds"}));
  // The rest of the file is still used: a bad pacing value is not a bad file.
  EXPECT_EQ(DeploymentSettings::instance().packageIdentifier, "com.sprayshop.game");
  EXPECT_FALSE(test::Logged({"are not used"}));
  RunReset::ResetAll();
}

TEST(AdPacingSettings, StepButtonInterstitialsCanBeSwitchedOff) {
  test::LogCapture log;
  test::TempDir dir;
  EXPECT_FALSE(LoadPacing(dir, R"({"interstitialOnStepButtons": false})").interstitialOnStepButtons);
  RunReset::ResetAll();
}

}  // namespace
}  // namespace sp
