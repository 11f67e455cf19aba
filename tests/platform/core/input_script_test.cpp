/*
 * Checks the text form of scripted input in both directions. Parse turns text into a header
 * (window size, options) and a list of events stamped with frames, and the Format functions write
 * the same lines back. Failures come back as an empty result plus a message through the error
 * pointer, and that pointer may be null when the text is expected to parse. The malformed scripts
 * sit in one table that drives a single parameterised test.
 */
#include "platform/core/input_script.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using K = InputEvent::Kind;

// The odd spacing is deliberate: a CRLF ending, a tab, doubled spaces, a blank line and a trailing
// comment must all leave the events unchanged.
TEST(InputScriptParse, ReadsEveryEventKindCommentsAndTheWindowLine) {
  const auto script = InputScript::Parse(
      "# window 540x960\n"
      "# options --seed 68 --lang zh\n"
      "\n"
      "# a comment line\n"
      "30 down 270 700\r\n"
      "31\tmove  330 690   # the finger slides\n"
      "31 up 330 690\n"
      "90 key back\n"
      "120 pause\n"
      "180 resume\n"
      "# options --seed 1\n"
      "200 quit\n",
      "a.txt", nullptr);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->windowWidth, 540);
  EXPECT_EQ(script->windowHeight, 960);
  EXPECT_EQ(script->options, (std::vector<std::string>{"--seed", "68", "--lang", "zh"})) << "only the header's options line counts";
  // Lines count from 1, so the options on the second line of the text give 2.
  EXPECT_EQ(script->optionsLine, 2);
  const std::vector<ScriptedEvent> expected{
      {30, {K::Down, {270, 700}}}, {31, {K::Move, {330, 690}}}, {31, {K::Up, {330, 690}}},
      {90, {K::Key, {0, 0}, Key::Back}}, {120, {K::Pause}}, {180, {K::Resume}}, {200, {K::Quit}},
  };
  EXPECT_EQ(script->events, expected);
}

// The window line here follows an event, so it is an ordinary comment and the width stays 0.
TEST(InputScriptParse, AScriptWithoutAWindowLineNamesNoWindow) {
  const auto script = InputScript::Parse("0 down 1 2\n# window 100x100\n", "a.txt", nullptr);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->windowWidth, 0);
  EXPECT_EQ(script->events.size(), 1u);
}

struct BadScript {
  const char* text;
  const char* where;     // file:line
  const char* expected;  // part of the message
};
// GoogleTest finds this by argument lookup when it prints a parameter; newlines become '|' to keep
// a script on one line.
void PrintTo(const BadScript& b, std::ostream* os) {
  for (const char* c = b.text; *c; ++c) *os << (*c == '\n' ? '|' : *c);
}

class InputScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, NameTheFileTheLineAndWhatWasExpected) {
  std::string error;
  EXPECT_FALSE(InputScript::Parse(GetParam().text, "play.txt", &error));
  // Searching backwards from position 0 can only match at the start, so the message must begin
  // with the file and line.
  EXPECT_EQ(error.rfind(GetParam().where, 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptErrors,
    ::testing::Values(BadScript{"3 dwn 1 2\n", "play.txt:1:", "expected FRAME down|move|up X Y"},
                      BadScript{"# window 540x960\n3 down 1\n", "play.txt:2:", "expected \"FRAME down X Y\""},
                      BadScript{"3 move 1 2 3\n", "play.txt:1:", "expected \"FRAME move X Y\""},
                      BadScript{"3 up 1.5 2\n", "play.txt:1:", "whole window pixels"},
                      BadScript{"down 1 2\n", "play.txt:1:", "expected a frame number first"},
                      BadScript{"1 down 1 2\n-4 up 1 2\n", "play.txt:2:", "expected a frame number of 0 or more"},
                      BadScript{"-1 down 1 2\n", "play.txt:1:", "expected a frame number of 0 or more"},
                      BadScript{"10 down 1 2\n\n9 up 1 2\n", "play.txt:3:", "expected frame 10 or later"},
                      BadScript{"5 key home\n", "play.txt:1:", "key name back"},
                      BadScript{"5 key\n", "play.txt:1:", "FRAME key NAME"},
                      BadScript{"5 pause now\n", "play.txt:1:", "FRAME pause"},
                      BadScript{"5 quit 1\n", "play.txt:1:", "FRAME quit"},
                      BadScript{"5\n", "play.txt:1:", "FRAME down|move|up"},
                      BadScript{"# window 540by960\n", "play.txt:1:", "# window WxH"},
                      BadScript{"99999999999999999999 down 1 2\n", "play.txt:1:", "frame number"}));

// Covers positions outside the window and two events on one frame, both of which must survive the
// round trip.
TEST(InputScriptFormat, EveryEventReadsBackAsItWasWritten) {
  const std::vector<ScriptedEvent> events{
      {0, {K::Down, {0, 959}}}, {7, {K::Move, {-12, 1000}}}, {7, {K::Up, {3, 4}}},
      {8, {K::Key, {0, 0}, Key::Back}}, {9, {K::Pause}}, {12, {K::Resume}}, {12, {K::Quit}},
  };
  const std::vector<std::string> options{"--now", "2026-12-23T10:00:00Z", "--seed", "68"};
  // The header lines must come before the events, because an options line after the first event is
  // not read.
  std::string text = InputScript::FormatWindow(320, 480) + "\n" + InputScript::FormatOptions(options) + "\n";
  for (const auto& e : events) text += InputScript::FormatEvent(e.frame, e.event) + "\n";
  EXPECT_EQ(text.find("  "), std::string::npos) << "single spaces";
  std::string error;
  const auto back = InputScript::Parse(text, "r.txt", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->events, events);
  EXPECT_EQ(back->options, options);
  EXPECT_EQ(back->windowWidth, 320);
  EXPECT_EQ(back->windowHeight, 480);
}

TEST(InputScriptLoad, AMissingFileIsAnErrorNamingIt) {
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/play.txt", &error));
  EXPECT_NE(error.find("/nonexistent/play.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace sp
