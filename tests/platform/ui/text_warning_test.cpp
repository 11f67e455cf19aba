/*
 * Checks that a text which overflows its box or contains a character the font lacks logs one
 * warning, and that a fitting text logs none. The warnings are counted in the shared log after
 * several frames, so a warning repeated on each frame would show as a count above one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace sp {
namespace {

class TextWarning : public test::UiFixture {
 protected:
  // Counts log lines that contain the given text anywhere, each line once.
  int Warnings(const char* what) const {
    int n = 0;
    for (const auto& l : Log::Lines()) n += l.text.find(what) != std::string::npos;
    return n;
  }
};

TEST_F(TextWarning, WarnsOnceForATextThatOverflowsItsBoxOrLacksAGlyph) {
  struct Case {
    const char* text;
    Vector2 box;
    bool wrap;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {
      {"Continue", {400, 80}, true, nullptr},
      {"继续", {400, 80}, true, nullptr},
      {"Play again and again and again", {200, 80}, true, Text::kOverflowWarning},  // wraps into more lines than fit
      {"Continue playing", {120, 300}, false, Text::kOverflowWarning},               // one line wider than the box
      {"Paint \xF0\x9F\xAA\x81", {600, 80}, true, Text::kMissingGlyphWarning},       // a character the face lacks
  };
  for (const Case& c : cases) {
    // The log outlives a case, so without this the warnings of earlier cases would be counted
    // again.
    Log::ClearLines();
    auto* t = Element("Label", {100, 1000}, c.box)->AddComponent<Text>();
    t->setFontSize(48);
    t->setWrap(c.wrap);
    t->setText(c.text);
    Step(3);
    const int overflow = Warnings(Text::kOverflowWarning), missing = Warnings(Text::kMissingGlyphWarning);
    // Compares pointers, not text, which works because the table holds these same constants. A
    // null entry matches neither, so both counts must be zero.
    EXPECT_EQ(overflow, c.warning == Text::kOverflowWarning ? 1 : 0) << c.text;
    EXPECT_EQ(missing, c.warning == Text::kMissingGlyphWarning ? 1 : 0) << c.text;
    SceneObject::DestroyNow(&t->sceneObject());
  }
}

TEST_F(TextWarning, ANewTextIsCheckedAgain) {
  auto* t = Element("Label", {100, 1000}, {300, 80})->AddComponent<Text>();
  t->setFontSize(48);
  t->setText("9999");
  Step(2);
  EXPECT_EQ(Warnings(Text::kOverflowWarning), 0);
  t->setText("A balance far too long for this box");
  Step(2);
  // The log is not cleared in between, so this count covers both texts and shows that the first
  // one added nothing.
  EXPECT_EQ(Warnings(Text::kOverflowWarning), 1);
}

}  // namespace
}  // namespace sp
