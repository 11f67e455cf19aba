/*
 * Turns UTF-8 strings into antialiased coverage masks with FreeType and paints them as labels with
 * an optional shadow, an optional outline and a gradient fill. The text is decoded to code points,
 * laid out glyph by glyph along a pen in 1/64 pixels, and merged into one alpha image cropped to
 * the ink. Measuring and drawing both go through that mask, so they agree on the ink box. The
 * library, face and stroker are shared between calls, so the mask step holds the lock while it
 * uses them.
 */
#include "text_renderer.h"

#include <cmath>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include "bake_error.h"
#include "platform/ui/font_files.h"

namespace sp::bake {

namespace {

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: E5 96
// B7 becomes 5, then 0x156, then 0x55B7. A sequence cut off by the end of the string yields the
// bits read so far.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    int extra = 0;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
    else { cp = c & 0x07; extra = 3; }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

struct GlyphBitmap {
  int left{0}, top{0}, width{0}, rows{0};
  std::vector<uint8_t> coverage{};
};

}  // namespace

struct TextRenderer::Impl {
  FT_Library library{nullptr};
  FT_Face face{nullptr};
  FT_Stroker stroker{nullptr};

  // Renders every glyph of the text at pen positions; returns bitmaps in pixel space (y up from baseline).
  std::vector<GlyphBitmap> Layout(const std::u32string& text, float size, float bold, float stroke) {
    // At 72 dpi one point is one pixel, so size is in pixels; the factor 64 gives the 26.6 format,
    // 48 becoming 3072.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0f)), 72, 72);
    std::vector<GlyphBitmap> glyphs;
    FT_Pos pen = 0;  // 26.6
    FT_UInt previous = 0;
    for (char32_t cp : text) {
      const FT_UInt index = FT_Get_Char_Index(face, cp);
      if (previous && index && FT_HAS_KERNING(face)) {
        FT_Vector k{};
        FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k);
        pen += k.x;
      }
      previous = index;
      // Outlines are required, since an embedded bitmap could be neither emboldened nor stroked
      // here.
      if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) continue;
      const FT_Pos strength = static_cast<FT_Pos>(std::lround(bold * 64.0f));
      if (strength > 0) FT_Outline_Embolden(&face->glyph->outline, strength);
      FT_Glyph glyph = nullptr;
      if (FT_Get_Glyph(face->glyph, &glyph)) continue;
      if (stroke > 0.0f) {
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(stroke * 64.0f)), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // Keeping just the outside border gives a solid, fatter letter, not a hollow ring, so the
        // fill must be painted over it later.
        FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
      }
      // The glyph is rendered at the pen's fraction and then moved by whole pixels: pen 200 is 3
      // pixels plus 8/64.
      FT_Vector origin{pen & 63, 0};
      if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, 1) == 0) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
        GlyphBitmap g;
        g.left = static_cast<int>(pen >> 6) + bg->left;
        g.top = bg->top;
        g.width = static_cast<int>(bg->bitmap.width);
        g.rows = static_cast<int>(bg->bitmap.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y)
          for (int x = 0; x < g.width; ++x)
            g.coverage[static_cast<size_t>(y) * g.width + x] = bg->bitmap.buffer[y * bg->bitmap.pitch + x];
        glyphs.push_back(std::move(g));
      }
      FT_Done_Glyph(glyph);
      // The slot still holds the advance of the unstroked glyph. Emboldening widened the letter by
      // strength, so the pen moves on by that much too.
      pen += face->glyph->advance.x + strength;
    }
    return glyphs;
  }
};

TextRenderer::TextRenderer(const std::string& fontPath) : m_impl(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&m_impl->library)) throw BakeError("FreeType could not start");
  if (fontPath.empty())
    throw BakeError("no font with Latin and Chinese letters found (install fonts-wqy-microhei)");
  if (FT_New_Face(m_impl->library, fontPath.c_str(), 0, &m_impl->face))
    throw BakeError("cannot open the font " + fontPath);
  FT_Stroker_New(m_impl->library, &m_impl->stroker);
}

TextRenderer::~TextRenderer() {
  // The library goes last because the stroker and the face were made from it.
  if (m_impl->stroker) FT_Stroker_Done(m_impl->stroker);
  if (m_impl->face) FT_Done_Face(m_impl->face);
  if (m_impl->library) FT_Done_FreeType(m_impl->library);
}

Image TextRenderer::Mask(const std::string& utf8, float size, float bold, float stroke, int pad) const {
  // Width and Draw must not take this lock themselves: they call Mask, and std::mutex is not
  // recursive.
  std::lock_guard lock(m_mutex);
  const auto glyphs = m_impl->Layout(DecodeUtf8(utf8), size, bold, stroke);
  int x0 = 1 << 30, x1 = -(1 << 30), y0 = 1 << 30, y1 = -(1 << 30);
  for (const auto& g : glyphs) {
    if (g.width == 0 || g.rows == 0) continue;
    x0 = std::min(x0, g.left);
    x1 = std::max(x1, g.left + g.width);
    // Glyph tops count upward from the baseline but image rows go down, hence the minus: top 30
    // with 40 rows covers -30 to 10.
    y0 = std::min(y0, -g.top);
    y1 = std::max(y1, -g.top + g.rows);
  }
  // Without ink the start values are untouched and x0 stays above x1, so blank text gives one
  // empty pixel.
  if (x0 > x1) return Image(1, 1);
  Image mask(x1 - x0 + 2 * pad, y1 - y0 + 2 * pad);
  for (const auto& g : glyphs)
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x) {
        const float c = g.coverage[static_cast<size_t>(y) * g.width + x] / 255.0f;
        glm::vec4& p = mask.at(g.left - x0 + pad + x, -g.top - y0 + pad + y);
        // Overlapping glyphs combine without passing full coverage: 0.5 over 0.5 gives 0.75.
        const float a = std::min(1.0f, p.a + c * (1.0f - p.a));
        p = glm::vec4(a);
      }
  return mask;
}

float TextRenderer::Width(const std::string& utf8, float size, float bold) const {
  return static_cast<float>(Mask(utf8, size, bold, 0.0f, 0).width);
}

void TextRenderer::Draw(Canvas& canvas, const std::string& utf8, glm::vec2 center, const LabelStyle& s) const {
  // Leaves room for the outline, the blur's spread and the offset. An outline of 6 without a
  // shadow gives 6 + 2 = 8.
  const int pad = static_cast<int>(std::ceil(s.outline + s.shadowBlur * 2.0f + std::abs(s.shadowOffset.x) +
                                              std::abs(s.shadowOffset.y))) + 2;
  const Image fill = Mask(utf8, s.size, s.bold, 0.0f, pad);
  const glm::ivec2 at(static_cast<int>(std::lround(center.x - fill.width * 0.5f)),
                      static_cast<int>(std::lround(center.y - fill.height * 0.5f)));
  const float inkTop = static_cast<float>(at.y + pad), inkBottom = static_cast<float>(at.y + fill.height - pad);
  Image outline;
  if (s.outline > 0.0f) {
    // The stroked mask is larger by the stroke width on every side; align it on the fill.
    outline = Mask(utf8, s.size, s.bold, s.outline, pad);
  }
  const Image& body = s.outline > 0.0f ? outline : fill;
  const glm::ivec2 bodyAt(at.x - (body.width - fill.width) / 2, at.y - (body.height - fill.height) / 2);
  if (s.shadowBlur > 0.0f) {
    // The shadow is blurred from a copy of the widest shape, so it follows the outline when there
    // is one.
    Image shadow = body;
    shadow.BlurAlpha(s.shadowBlur);
    canvas.FillMask(shadow, bodyAt + glm::ivec2(s.shadowOffset), Solid{s.shadowColor});
  }
  if (s.outline > 0.0f) canvas.FillMask(outline, bodyAt, Solid{s.outlineColor});
  canvas.FillMask(fill, at, LinearGradient{{0.0f, inkTop}, {0.0f, inkBottom}, s.top, s.bottom});
}

const TextRenderer& Font() {
  // Initialised once even when several threads arrive together; if the constructor throws, the
  // next call tries again.
  static TextRenderer renderer(FindFontFile());
  return renderer;
}

}  // namespace sp::bake
