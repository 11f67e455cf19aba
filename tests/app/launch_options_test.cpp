/*
 * Runs ParseLaunchOptions on made-up command lines and checks both the values and the error texts.
 * A failed parse gives an empty optional and fills the error string, so the failing cases look in
 * it for the option's name or what was expected. The replay tests write their script to a
 * temporary folder first, because parsing also reads and checks it. Options that affect each other
 * are given in different orders, since the result must not depend on the order.
 */
#include "app/launch_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace sp {
namespace {

std::optional<LaunchOptions> Parse(std::vector<std::string> args, std::string* error) {
  std::vector<const char*> argv{"sprayshop"};
  // Taken by reference: the pointers lead into args, which lives until the parse returns, while
  // those of a loop copy would dangle.
  for (auto& a : args) argv.push_back(a.c_str());
  return ParseLaunchOptions(int(argv.size()), argv.data(), error);
}

TEST(LaunchOptions, NowTakesAUtcDateAndTime) {
  struct Case {
    const char* value;
    std::optional<std::int64_t> now;
  };
  // 1798020000 is 10:00 UTC on that day in Unix seconds, and 18:00 at +08:00 is the same instant.
  // The refused values lack a zone, lack a time, name a day that February does not have, or are no
  // date at all.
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
    // Asks whether a date is expected, not whether it is nonzero: the 1970 case expects 0 and
    // belongs in this branch.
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
  // Seed 0 is a real seed, distinct from no seed at all, which leaves the field empty.
  EXPECT_EQ(Parse({"--seed", "0"}, &error)->seed, 0u);
  EXPECT_EQ(Parse({"--seed", "18446744073709551615"}, &error)->seed, 18446744073709551615u);
  EXPECT_FALSE(Parse({}, &error)->seed);
  // The second value is one above the largest 64-bit number and must not wrap to 0, just as -1
  // must not wrap to the largest. Trailing letters, an empty text and hexadecimal are refused too.
  for (const char* bad : {"-1", "18446744073709551616", "12x", "", "0x10"}) {
    // A message left by the previous value would otherwise satisfy the check below.
    error.clear();
    EXPECT_FALSE(Parse({"--seed", bad}, &error)) << bad;
    EXPECT_NE(error.find("--seed"), std::string::npos) << bad << ": " << error;
  }
}

TEST(LaunchOptions, FrameOutputsAreRepeatableAndKeepTheirOrder) {
  std::string error;
  // Only the first colon separates frame and file, so the last value gives frame 120 and the file
  // dir/b:c.png. Screenshots and UI maps go to separate lists, each in command line order.
  auto o = Parse({"--screenshot-at", "0:a.png", "--ui-map-at", "60:map.json", "--screenshot-at", "120:dir/b:c.png"}, &error);
  ASSERT_TRUE(o) << error;
  ASSERT_EQ(o->screenshotsAt.size(), 2u);
  EXPECT_EQ(o->screenshotsAt[0].frame, 0);
  EXPECT_EQ(o->screenshotsAt[1].frame, 120);
  EXPECT_EQ(o->screenshotsAt[1].file, "dir/b:c.png");
  ASSERT_EQ(o->uiMapsAt.size(), 1u);
  EXPECT_EQ(o->uiMapsAt[0].file, "map.json");
}

// One command line that must fail, and a fragment its error must contain.
struct BadArgs {
  std::vector<std::string> args;
  const char* expected;
};
// GoogleTest finds this overload by the argument's type and prints the command line for a case
// instead of the struct's raw bytes.
void PrintTo(const BadArgs& b, std::ostream* os) {
  for (const auto& a : b.args) *os << a << ' ';
}

class LaunchOptionErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(LaunchOptionErrors, NameTheOptionAndWhatWasExpected) {
  std::string error;
  EXPECT_FALSE(Parse(GetParam().args, &error));
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// The paths under /nonexistent have no folder to write in or file to read, and /tmp is a
// directory, so these cases show that files are checked while parsing, before a run starts. The
// nan cases matter because every ordered comparison with nan is false: a check that only refuses
// values below the minimum or above the maximum would let it through.
INSTANTIATE_TEST_SUITE_P(Table, LaunchOptionErrors,
                         ::testing::Values(BadArgs{{"--screenshot-at", "shot.png"}, "--screenshot-at needs FRAME:FILE"},
                                           BadArgs{{"--screenshot-at", "-1:shot.png"}, "0 or more"},
                                           BadArgs{{"--ui-map-at", "60:"}, "--ui-map-at needs FRAME:FILE"},
                                           BadArgs{{"--ui-map-at", "x:map.json"}, "got \"x:map.json\""},
                                           BadArgs{{"--ui-map-at"}, "--ui-map-at needs FRAME:FILE"},
                                           BadArgs{{"--replay"}, "--replay needs an input script"},
                                           BadArgs{{"--replay", "/nonexistent/a.txt"}, "/nonexistent/a.txt"},
                                           BadArgs{{"--record", "/nonexistent/dir/b.txt"}, "--record needs a file to write in an existing folder"},
                                           BadArgs{{"--record", "/tmp"}, "--record needs a file"},
                                           BadArgs{{"--autoplay", "--loops", "0"}, "--loops needs a number of loops (1 or more)"},
                                           BadArgs{{"--loops", "3"}, "--screenshot-dir and --loops go with --autoplay"},
                                           BadArgs{{"--screenshot-dir", "shots"}, "go with --autoplay"},
                                           BadArgs{{"--stats", "/nonexistent/dir/s.json"}, "--stats needs a file to write in an existing folder"},
                                           BadArgs{{"--stats", "/tmp"}, "--stats needs a file"},
                                           BadArgs{{"--screenshot", "/tmp"}, "\"/tmp\" is a directory"},
                                           BadArgs{{"--screenshot-at", "5:/tmp"}, "--screenshot-at needs a file; \"/tmp\" is a directory"},
                                           BadArgs{{"--ui-map-at", "5:/tmp"}, "--ui-map-at needs a file; \"/tmp\" is a directory"},
                                           BadArgs{{"--fixed-step", "nan"}, "--fixed-step needs seconds between 0 and 1"},
                                           BadArgs{{"--fixed-step", "-nan"}, "--fixed-step needs seconds between 0 and 1"},
                                           BadArgs{{"--fixed-step", "inf"}, "--fixed-step needs seconds between 0 and 1"},
                                           BadArgs{{"--ads-latency", "infinity"}, "--ads-latency needs seconds from 0 to 600"},
                                           BadArgs{{"--ads-latency", "nan"}, "--ads-latency needs seconds from 0 to 600"},
                                           BadArgs{{"--ads-fill", "NAN"}, "--ads-fill needs a rate from 0 to 1"}));

TEST(LaunchOptions, SecondsAreFiniteNumbers) {
  std::string error;
  // An exponent is accepted: 1e1 reads as 10.
  auto o = Parse({"--fixed-step", "0.02", "--ads-latency", "1e1", "--ads-fill", "0.5"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_DOUBLE_EQ(o->fixedStep, 0.02);
  EXPECT_DOUBLE_EQ(o->adsLatency, 10);
  EXPECT_DOUBLE_EQ(o->adsFill, 0.5);
}

TEST(LaunchOptions, TheAutoplayShowsAFirstRunsConsentUnlessARegionIsGiven) {
  std::string error;
  // The autoplay only changes the default region; a region given before it on the command line
  // still wins.
  EXPECT_EQ(Parse({"--autoplay"}, &error)->consentRegion, "eea") << error;
  EXPECT_EQ(Parse({"--consent-region", "other", "--autoplay"}, &error)->consentRegion, "other") << error;
  EXPECT_EQ(Parse({}, &error)->consentRegion, "other") << error;
}

class ReplayOption : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // parser opens the file.
    std::ofstream(path) << text;
    return path;
  }
  // Must stay above path, whose initializer uses it: members are initialized in the order of
  // declaration.
  test::TempDir dir;
  std::string path = dir / "replay.txt";
};

TEST_F(ReplayOption, TheScriptIsReadAndCheckedAgainstTheWindowWhateverTheOptionOrder) {
  std::string error;
  // The window follows the script here, so the two sizes can only be compared once all options are
  // read.
  auto o = Parse({"--replay", Write("# window 600x800\n3 down 1 2\n"), "--window", "600x800"}, &error);
  ASSERT_TRUE(o) << error;
  ASSERT_TRUE(o->replayScript);
  EXPECT_EQ(o->replayScript->events.size(), 1u);

  EXPECT_FALSE(Parse({"--replay", path}, &error)) << "the default window is 540x960";
  EXPECT_NE(error.find(path + ":1:"), std::string::npos) << error;
  EXPECT_NE(error.find("expected --window 600x800"), std::string::npos) << error;
}

// A recording names the clock, seed, language and region it started from, so a replay given none
// of them (an autoplay's region, a run seeded from the clock) starts from the same place.
TEST_F(ReplayOption, TheScriptsOptionsFillWhatTheCommandLineLeavesOut) {
  Write("# window 540x960\n# options --now 2026-12-23T10:00:00Z --seed 68 --lang zh --consent-region eea\n3 down 1 2\n");
  std::string error;
  auto o = Parse({"--replay", path}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->now, 1798020000);
  EXPECT_EQ(o->seed, 68u);
  EXPECT_EQ(o->lang, "zh");
  EXPECT_EQ(o->consentRegion, "eea");

  // These options stand on both sides of --replay and each differs from the script's, so the
  // command line must win from either side.
  o = Parse({"--seed", "7", "--replay", path, "--lang", "en", "--consent-region", "other", "--now", "2026-12-24T10:00:00Z"}, &error);
  ASSERT_TRUE(o) << error;
  // One day after the script's date.
  EXPECT_EQ(o->now, 1798020000 + 86400);
  EXPECT_EQ(o->seed, 7u);
  EXPECT_EQ(o->lang, "en");
  EXPECT_EQ(o->consentRegion, "other");
}

// The script is outside input: it may set where the run starts, never where it reads or writes.
TEST_F(ReplayOption, AScriptOptionOutsideTheStartOrWithABadValueIsAnError) {
  struct Case {
    const char* options;
    const char* expected;
  };
  for (const Case& c : {Case{"--data-dir /tmp/elsewhere", "got \"--data-dir\""}, Case{"--seed many", "--seed needs a whole number"},
                        Case{"--lang", "--lang takes en or zh"}, Case{"--now 2026-12-23", "--now needs a UTC date"}}) {
    Write(std::string("# options ") + c.options + "\n3 down 1 2\n");
    std::string error;
    EXPECT_FALSE(Parse({"--replay", path}, &error)) << c.options;
    // Searching backwards from position 0 can only match at the start, so the message has to begin
    // with the file and the line of the options comment.
    EXPECT_EQ(error.rfind(path + ":1: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST_F(ReplayOption, ABadLineFailsTheOptionsWithFileAndLine) {
  std::string error;
  // The first line is valid, so the error must name the second, whose frame 0 comes before frame
  // 1.
  EXPECT_FALSE(Parse({"--replay", Write("1 down 1 2\n0 up 1 2\n")}, &error));
  EXPECT_NE(error.find(path + ":2: expected frame 1 or later"), std::string::npos) << error;
}

}  // namespace
}  // namespace sp
