/*
 * Breaks text into lines and turns the glyphs into quads on the font atlas. UTF-8 becomes code
 * points, Layout measures and wraps them in screen pixels at a rounded pixel size, and Populate
 * divides the placed glyphs back into canvas units. Lines and preferredWidth reuse Layout, taking
 * the scale from the canvas, whereas Populate gets it from its caller. Populate also logs overflow
 * and missing glyphs, remembering the text it last checked.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas.h"
#include "platform/ui/freetype_font.h"
#include "platform/ui/rect_transform.h"

namespace sp {

namespace {

// A match is laid out as a unit of its own, so a line may break on either side without a space.
// The ranges also take in kana and full-width punctuation.
bool IsCjk(uint32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

// Layout keeps width equal to the summed advances of chars, so testing whether the next unit fits
// needs no remeasuring.
struct Line {
  std::vector<uint32_t> chars{};
  float width{0};  // pixels
};

// Greedy wrapping at spaces and around Chinese characters; a word wider than the line is cut.
std::vector<Line> Layout(const std::vector<uint32_t>& text, int px, float maxWidth, bool wrap) {
  FreeTypeFont& font = FreeTypeFont::instance();
  // Starting with one line keeps lines.back() valid and makes empty text yield one empty line.
  std::vector<Line> lines(1);
  auto width = [&](const std::vector<uint32_t>& s, size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) w += font.Advance(s[i], px);
    return w;
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      // Consecutive newlines give empty lines, and a final newline leaves one at the end.
      lines.emplace_back();
      ++i;
      continue;
    }
    // The next unit: one Chinese character, a run of spaces, or a word.
    size_t j = i + 1;
    if (!IsCjk(text[i])) {
      // A unit is all spaces or has none, so the run stops where that changes.
      const bool space = text[i] == ' ';
      while (j < text.size() && text[j] != '\n' && !IsCjk(text[j]) && (text[j] == ' ') == space) ++j;
    }
    const float w = width(text, i, j);
    Line& line = lines.back();
    const bool isSpace = text[i] == ' ';
    // Spaces never cause a break themselves. At 10 pixels a character and a limit of 60, "aaaa
    // bbbb" reaches 50 with the space; the second word would make 90, so the space is dropped, the
    // first line ends at 40 and the word starts the next.
    if (wrap && !line.chars.empty() && line.width + w > maxWidth && !isSpace) {
      // Trailing spaces do not count at a break.
      while (!line.chars.empty() && line.chars.back() == ' ') line.width -= font.Advance(' ', px), line.chars.pop_back();
      lines.emplace_back();
    }
    // Fetched again because emplace_back may have reallocated the vector, leaving the earlier
    // reference dangling.
    Line& target = lines.back();
    // The first line keeps its leading spaces; lines after it, including those begun by a newline,
    // drop them.
    if (isSpace && target.chars.empty() && lines.size() > 1) {
      i = j;  // no leading spaces on a wrapped line
      continue;
    }
    if (wrap && w > maxWidth && target.chars.empty()) {
      // A word longer than the line: as many characters as fit, at least one.
      size_t k = i;
      // Taking the first character even when it is too wide guarantees progress; otherwise a very
      // narrow box would loop forever.
      float acc = 0;
      while (k < j && (k == i || acc + font.Advance(text[k], px) <= maxWidth)) acc += font.Advance(text[k], px), ++k;
      target.chars.insert(target.chars.end(), text.begin() + ptrdiff_t(i), text.begin() + ptrdiff_t(k));
      target.width += acc;
      // The remainder is measured again as a new unit: 25 characters of 10 pixels in a limit of
      // 100 end up as 10, 10 and 5.
      i = k;
      continue;
    }
    target.chars.insert(target.chars.end(), text.begin() + ptrdiff_t(i), text.begin() + ptrdiff_t(j));
    target.width += w;
    i = j;
  }
  return lines;
}

float PixelsPerUnit(const Text& t) {
  const Canvas* c = t.canvas();
  return c ? c->scaleFactor() : 1.0f;
}

// Writes each code point in one to four UTF-8 bytes, the lead byte giving the length and later
// bytes holding six bits each: U+4E2D becomes E4 B8 AD.
std::string Encode(const std::vector<uint32_t>& cps) {
  std::string s;
  for (uint32_t c : cps) {
    if (c < 0x80) s += char(c);
    else if (c < 0x800) s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
    else if (c < 0x10000) s += char(0xE0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3F)), s += char(0x80 | (c & 0x3F));
    else s += char(0xF0 | (c >> 18)), s += char(0x80 | ((c >> 12) & 0x3F)), s += char(0x80 | ((c >> 6) & 0x3F)), s += char(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace

std::vector<std::string> Text::Lines() const {
  const float ppu = PixelsPerUnit(*this);
  // Same rounding as in Populate, so both wrap alike at equal scale; the minimum of 1 guards
  // against tiny scales.
  const int px = std::max(1, int(std::lround(float(m_fontSize) * ppu)));
  const RectTransform* rt = rectTransform();
  const float maxWidth = rt ? rt->rect().width * ppu : 1e9f;
  std::vector<std::string> out;
  for (const Line& l : Layout(FreeTypeFont::DecodeUtf8(m_text), px, maxWidth, m_wrap)) out.push_back(Encode(l.chars));
  return out;
}

float Text::preferredWidth() const {
  const float ppu = PixelsPerUnit(*this);
  const int px = std::max(1, int(std::lround(float(m_fontSize) * ppu)));
  float w = 0;
  // With wrapping off only newlines split the text, so this is the widest line as written.
  for (const Line& l : Layout(FreeTypeFont::DecodeUtf8(m_text), px, 1e9f, false)) w = std::max(w, l.width);
  return w / ppu;
}

void Text::Populate(UiQuads& out, float ppu) {
  FreeTypeFont& font = FreeTypeFont::instance();
  RectTransform* rt = rectTransform();
  if (!rt || !font.ok() || m_text.empty() || ppu <= 0) return;
  out.alphaTexture = true;
  const int px = std::max(1, int(std::lround(float(m_fontSize) * ppu)));
  const Rect r = rt->rect();
  const std::vector<Line> lines = Layout(FreeTypeFont::DecodeUtf8(m_text), px, r.width * ppu, m_wrap);
  const float lineH = font.lineHeight(px) * m_lineSpacing / ppu;
  const float ascent = font.ascender(px) / ppu;
  // The part of a line's height below the baseline, including any gap the font adds.
  const float descent = font.lineHeight(px) / ppu - ascent;
  // Spacing applies between lines only: three lines of height 20 at spacing 1.5 need 2 x 30 + 20 =
  // 80.
  const float blockH = lineH * float(lines.size() - 1) + ascent + descent;
  // Keyed on the text, so a new text is checked again, but a resized box with the same text is
  // not.
  if (!m_checked || m_checkedText != m_text) {
    // A text that does not fit or shows boxes is a layout or translation fault; say so once.
    m_checked = true;
    m_checkedText = m_text;
    const std::vector<uint32_t> cps = FreeTypeFont::DecodeUtf8(m_text);
    bool wide = false;
    // One pixel of slack keeps rounding from raising a warning.
    for (const Line& l : lines) wide = wide || l.width > r.width * ppu + 1;
    if (blockH > r.height + 1 || wide)
      Log::Warning("Text \"{}\" {}: \"{}\" needs {:.0f} x {:.0f}, the box is {:.0f} x {:.0f}.", sceneObject().path(), kOverflowWarning, m_text,
                   preferredWidth(), blockH, r.width, r.height);
    for (uint32_t cp : cps)
      if (!font.HasGlyph(cp)) {
        Log::Warning("Text \"{}\" {}: \"{}\" (U+{:04X}).", sceneObject().path(), kMissingGlyphWarning, m_text, cp);
        // One missing glyph is enough to report the text.
        break;
      }
  }
  // The alignment value counts row by row, three columns each: 5 is column 2, row 1, right-aligned
  // in the middle.
  const int col = int(m_alignment) % 3, row = int(m_alignment) / 3;
  float top = r.y + r.height;  // upper
  // y points up, so top is the block's upper edge. A box from -50 to 50 with a block of 40 gives
  // 20, and the block ends at -20.
  if (row == 1) top = r.y + (r.height + blockH) * 0.5f;
  if (row == 2) top = r.y + blockH;
  const Color c = color() * tint();
  // The divisor that turns atlas pixels into UVs from 0 to 1.
  const float inv = float(FreeTypeFont::kAtlasSize);
  struct Placed {
    Vector2 lo, hi, uv0, uv1;
  };
  // Glyphs are collected before any quad is added so that all rims come first; otherwise one
  // letter's rim would cover its neighbour.
  std::vector<Placed> glyphs;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const float lw = line.width / ppu;
    float x = r.x;
    if (col == 1) x = r.x + (r.width - lw) * 0.5f;
    if (col == 2) x = r.x + r.width - lw;
    const float baseline = top - ascent - lineH * float(li);
    // Pixel-aligned pens keep small text crisp.
    float pen = std::round(x * ppu);
    const float base = std::round(baseline * ppu);
    for (uint32_t cp : line.chars) {
      const FreeTypeFont::Glyph& g = font.GetGlyph(cp, px);
      if (g.valid && g.w > 0 && g.h > 0) {
        // bearingY reaches up to the bitmap's top, so its height is subtracted to get the lower
        // edge.
        const Vector2 lo((pen + g.bearingX) / ppu, (base + g.bearingY - float(g.h)) / ppu);
        const Vector2 hi(lo.x + float(g.w) / ppu, lo.y + float(g.h) / ppu);
        glyphs.push_back({lo, hi, Vector2(float(g.x), float(g.y)) / inv, Vector2(float(g.x + g.w), float(g.y + g.h)) / inv});
      }
      // Outside the test above, so spaces, which have no bitmap, still move the pen.
      pen += g.advance;
    }
  }
  if (m_outlineWidth > 0) {
    // The rim: each glyph eight times around its place, under the glyph itself.
    const Color rim = m_outlineColor * tint();
    // 0.7071 is about one over the square root of two, which puts the diagonal copies at the same
    // distance as the straight ones.
    const float w = m_outlineWidth, d = m_outlineWidth * 0.7071f;
    const Vector2 offsets[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (const Vector2& o : offsets)
      for (const Placed& g : glyphs) out.AddQuad(g.lo + o, g.hi + o, g.uv0, g.uv1, rim);
  }
  // Added last to lie over the rims; ten visible glyphs with an outline make 90 quads.
  for (const Placed& g : glyphs) out.AddQuad(g.lo, g.hi, g.uv0, g.uv1, c);
}

void Text::DescribeFields(Fields<Text>& f) {
  f.Inherit<Graphic>();
  f.Field("m_text", &Text::m_text);
  f.Field("m_fontSize", &Text::m_fontSize);
  f.Field("m_alignment", &Text::m_alignment);
  f.Field("m_wrap", &Text::m_wrap);
  f.Field("m_lineSpacing", &Text::m_lineSpacing);
  f.Field("m_outlineColor", &Text::m_outlineColor);
  f.Field("m_outlineWidth", &Text::m_outlineWidth);
}

}  // namespace sp
