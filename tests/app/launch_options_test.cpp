#include "app/launch_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sp {
namespace {

std::optional<LaunchOptions> Parse(std::vector<const char*> args, std::string* error) {
  args.insert(args.begin(), "sprayshop");
  return ParseLaunchOptions(int(args.size()), args.data(), error);
}

TEST(LaunchOptions, NowTakesAUtcDateAndTime) {
  struct Case {
    const char* value;
    std::optional<std::int64_t> now;
  };
  for (const Case& c : {
           Case{"2026-12-23T10:00:00Z", 1798020000},
           Case{"2026-12-23T18:00:00+08:00", 1798020000},
           Case{"1970-01-01T00:00:00Z", 0},
           Case{"2026-12-23T10:00:00", std::nullopt},
           Case{"2026-12-23", std::nullopt},
           Case{"2026-02-30T10:00:00Z", std::nullopt},
           Case{"tomorrow", std::nullopt},
           Case{"", std::nullopt},
       }) {
    std::string error;
    auto o = Parse({"--now", c.value}, &error);
    if (c.now) {
      ASSERT_TRUE(o) << c.value << ": " << error;
      EXPECT_EQ(o->now, c.now) << c.value;
    } else {
      EXPECT_FALSE(o) << c.value;
      EXPECT_NE(error.find("--now"), std::string::npos) << error;
      EXPECT_NE(error.find("YYYY-MM-DDTHH:MM:SSZ"), std::string::npos) << error;
    }
  }
  std::string error;
  EXPECT_FALSE(Parse({"--headless", "--now"}, &error)) << "a missing value";
  EXPECT_NE(error.find("--now"), std::string::npos) << error;
  EXPECT_FALSE(Parse({}, &error)->now) << "unset: the system clock";
}

TEST(LaunchOptions, SeedTakesAnUnsigned64BitNumber) {
  std::string error;
  EXPECT_EQ(Parse({"--seed", "0"}, &error)->seed, 0u);
  EXPECT_EQ(Parse({"--seed", "18446744073709551615"}, &error)->seed, 18446744073709551615u);
  EXPECT_FALSE(Parse({}, &error)->seed);
  for (const char* bad : {"-1", "18446744073709551616", "12x", "", "0x10"}) {
    error.clear();
    EXPECT_FALSE(Parse({"--seed", bad}, &error)) << bad;
    EXPECT_NE(error.find("--seed"), std::string::npos) << bad << ": " << error;
  }
}

}  // namespace
}  // namespace sp
