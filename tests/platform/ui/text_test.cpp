/*
 * Checks the font's glyphs, the line breaking of Text and the pixels it draws. The wrapping tests
 * only ask for Lines(), while the drawing tests need a camera and a Step before they read the
 * screen back and count pixels of one colour. Those counts have loose lower and upper bounds, so
 * they tell real glyphs from nothing and from filled boxes without relying on exact shapes.
 */
#include <gtest/gtest.h>

#include "platform/ui/freetype_font.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace sp {
namespace {

class TextLayout : public test::UiFixture {
 protected:
  // The box is 400 units high at (100, 1000), and size is the font size in the same units. With
  // wrap off, the width does not break lines.
  Text* Make(const std::string& s, float width, int size = 40, bool wrap = true) {
    auto* t = Element("Text", {100, 1000}, {width, 400})->AddComponent<Text>();
    t->setText(s);
    t->setFontSize(size);
    t->setWrap(wrap);
    return t;
  }
};

TEST_F(TextLayout, TheFaceHasLatinAndChineseGlyphs) {
  FreeTypeFont& font = FreeTypeFont::instance();
  ASSERT_TRUE(font.ok());
  for (uint32_t cp : FreeTypeFont::DecodeUtf8("Ag喷漆小店！")) {
    const auto& g = font.GetGlyph(cp, 32);
    EXPECT_TRUE(g.valid && g.w > 0 && g.h > 0) << "U+" << std::hex << cp;
  }
  // Different characters are different pictures, not one box for all.
  const auto a = font.GetGlyph(0x55B7, 32), b = font.GetGlyph(0x5E97, 32);
  EXPECT_TRUE(a.w != b.w || a.h != b.h || a.x != b.x);
}

TEST_F(TextLayout, EnglishWrapsAtSpacesAndKeepsWordsWhole) {
  Text* t = Make("Paint the shirt and sell it", 300);
  const auto lines = t->Lines();
  ASSERT_GE(lines.size(), 2u);
  // Joining the lines with one space gives back the sentence only if the breaks fall at spaces,
  // drop those spaces and lose no letters.
  std::string joined;
  for (const auto& l : lines) {
    EXPECT_NE(l.front(), ' ');
    EXPECT_NE(l.back(), ' ');
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, "Paint the shirt and sell it");
}

TEST_F(TextLayout, ChineseWrapsBetweenAnyTwoCharacters) {
  // There are no spaces to break at. A Chinese character is about as wide as the font size, 40, so
  // some three fit into 130 and the ten characters need at least three lines.
  Text* t = Make("喷漆小店涂装打扮出售", 130);
  const auto lines = t->Lines();
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (const auto& l : lines) joined += l;
  EXPECT_EQ(joined, "喷漆小店涂装打扮出售");
}

TEST_F(TextLayout, NewlinesBreakAndNoWrapKeepsOneLine) {
  EXPECT_EQ(Make("one\ntwo", 1000)->Lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Make("a long line that does not fit", 100, 40, false)->Lines().size(), 1u);
}

TEST_F(TextLayout, DrawsItsGlyphsInItsColorInsideItsRectangle) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 0, 1));
  (void)cam;
  Text* t = Make("喷漆小店", 600, 80);
  t->setColor(Color(1, 0, 0, 1));
  Step();
  // The element covers screen pixels (50, 500) to (350, 700); the first line sits at its top.
  auto shot = Texture::Create(300, 200);
  RenderTexture::setActive(nullptr);
  // The rectangle read back is exactly the element's area, so its 60000 pixels are the whole the
  // bounds below are measured against.
  shot->ReadPixels(Rect{50, 500, 300, 200}, 0, 0);
  int red = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) red += shot->GetPixel(x, y).r > 0.5f;
  EXPECT_GT(red, 300) << "glyph pixels are drawn";
  EXPECT_LT(red, 300 * 200 / 2) << "not filled boxes";
  // x 400 is 50 pixels to the right of the element's edge at 350.
  EXPECT_TRUE(test::Near(ScreenPixel(400, 600), Color(0, 0, 0, 1))) << "nothing beside it";
}

TEST_F(TextLayout, AnOutlineRimsEachGlyphInItsColorAndLeavesTheGlyphOnTop) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color(1, 1, 1, 1));
  Text* t = Make("Go", 600, 80);
  t->setColor(Color(1, 1, 1, 1));
  // Runs a frame first, so the outline set since the last call is drawn. It counts pixels that are
  // strongly blue but hardly red; white is high in both, so neither the background nor the glyphs
  // themselves are counted.
  auto rimPixels = [&] {
    Step();
    auto shot = Texture::Create(300, 200);
    RenderTexture::setActive(nullptr);
    shot->ReadPixels(Rect{50, 500, 300, 200}, 0, 0);
    int rim = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) rim += shot->GetPixel(x, y).b > 0.5f && shot->GetPixel(x, y).r < 0.3f;
    return rim;
  };
  EXPECT_EQ(rimPixels(), 0) << "white on white: nothing shows without an outline";
  t->setOutlineColor(Color(0, 0, 1, 1));
  t->setOutlineWidth(4);
  const int rim = rimPixels();
  EXPECT_GT(rim, 200) << "the blue rim shows around the white glyphs";
  EXPECT_LT(rim, 300 * 200 / 3) << "a rim, not a box";
}

}  // namespace
}  // namespace sp
