/*
 * Checks the names AnalyticsManager sends to Firebase and what it logs about them, then the two
 * outcomes of the dependency check. The scripted service records the events as sent, so raw and
 * rewritten names can be compared.
 */
#include <gtest/gtest.h>

#include "services/analytics_manager.h"
#include "services/services_fixture.h"

namespace sp {
namespace {

TEST(AnalyticsEventName, SendsAFormTheSdkAccepts) {
  // Characters outside letters, digits and underscore become underscores, byte by byte: the two
  // Chinese characters are six UTF-8 bytes, hence six underscores after "e_". That prefix is added
  // when a name is empty, does not begin with a letter or begins with a reserved prefix. The long
  // name is cut to 40 characters.
  const std::pair<const char*, const char*> cases[] = {
      {"Level1", "Level1"},
      {"LevelSoldCG", "LevelSoldCG"},
      {"ad_puzzle.png", "ad_puzzle_png"},
      {"ad_rocket pup-2.mp4", "ad_rocket_pup_2_mp4"},
      {"3d_tile", "e_3d_tile"},
      {"_private", "e__private"},
      {"google_signin", "e_google_signin"},
      {"GA_thing", "e_GA_thing"},
      {"firebase_x", "e_firebase_x"},
      {"", "e_"},
      {"ad_a_very_long_catalogue_file_name_that_goes_on.png", "ad_a_very_long_catalogue_file_name_that_"},
      {"广告", "e_______"},
  };
  for (auto [raw, sent] : cases) {
    EXPECT_EQ(AnalyticsManager::SentEventName(raw), sent) << raw;
    EXPECT_TRUE(IsValidAnalyticsEventName(AnalyticsManager::SentEventName(raw))) << raw;
  }
}

using Analytics = ServicesFixture;

TEST_F(Analytics, RewritesAreLoggedOncePerName) {
  Log::ClearLines();
  AnalyticsManager::LogEvent("ad_puzzle.png");
  AnalyticsManager::LogEvent("ad_puzzle.png");
  AnalyticsManager::LogEvent("Level1");
  // The repeated event is still sent; only its log line is suppressed.
  EXPECT_EQ(s.analytics->events, (std::vector<std::string>{"ad_puzzle_png", "ad_puzzle_png", "Level1"}));
  int rewrites = 0;
  for (auto& l : Log::Lines()) rewrites += l.text.find("is sent as \"ad_puzzle_png\"") != std::string::npos;
  EXPECT_EQ(rewrites, 1);
  EXPECT_TRUE(h.Logged("ad_puzzle.png"));
}

TEST_F(Analytics, UnavailableDependenciesLogTwoLinesAndEventsStillGo) {
  Frame();  // Game's first frame starts the check
  ASSERT_EQ(s.analytics->pendingChecks.size(), 1u);
  // Cleared so that the exact count and positions below cover the check's own lines.
  Log::ClearLines();
  s.analytics->CompleteDependencyCheck(DependencyStatus::UnavailableMissingPermission);
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_EQ(Log::Lines()[0].text, "==============Could not resolve all Firebase dependencies");
  EXPECT_EQ(Log::Lines()[1].text, "Could not resolve all Firebase dependencies: UnavailableMissingPermission");
  EXPECT_EQ(Log::Lines()[1].level, LogLevel::Error);
  // A failed check must not block events.
  AnalyticsManager::LogEvent("Level0");
  EXPECT_EQ(s.analytics->events.back(), "Level0");
}

TEST_F(Analytics, AvailableDependencies) {
  Frame();
  s.analytics->CompleteDependencyCheck(DependencyStatus::Available);
  EXPECT_TRUE(h.Logged("==============Firebase Available"));
}

}  // namespace
}  // namespace sp
