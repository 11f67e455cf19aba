/*
 * Rasterises glyphs on demand and packs them into one shared atlas, remembering each by codepoint
 * and pixel size. GetGlyph drives the work: it looks in the cache, sets the face's size, renders,
 * finds room with Place, copies the pixels and widens the dirty rectangle. The face holds one
 * current size for all callers, so whatever depends on size goes through SetSize first. Without a
 * face, glyphs come back empty and line metrics fall back to the pixel size.
 */
#include "platform/ui/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <fmt/ranges.h>

#include "platform/core/log.h"
#include "platform/ui/font_files.h"

namespace sp {

FreeTypeFont& FreeTypeFont::instance() {
  static FreeTypeFont font;
  return font;
}

FreeTypeFont::FreeTypeFont() : m_atlas(size_t(kAtlasSize) * size_t(kAtlasSize), 0) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("FreeType could not start; texts are not drawn.");
    return;
  }
  // Stored before the font search, so the destructor frees the library even when no face gets
  // loaded.
  m_library = lib;
  const std::string path = FindFontFile();
  if (path.empty()) {
    Log::Error("No font with Latin and Chinese letters was found (looked for {}); texts are not drawn. "
               "Install WenQuanYi Micro Hei (Debian: fonts-wqy-microhei) or Noto Sans CJK.",
               fmt::join(FontFiles(), ", "));
    return;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    Log::Error("The font \"{}\" could not be read; texts are not drawn. Reinstall the package it came with.", path);
    return;
  }
  m_face = face;
}

FreeTypeFont::~FreeTypeFont() {
  // The face goes first, because closing the library also frees the faces still open in it.
  if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
  if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool FreeTypeFont::SetSize(int pixelSize) {
  if (!m_face) return false;
  if (pixelSize == m_size) return true;
  if (FT_Set_Pixel_Sizes(static_cast<FT_Face>(m_face), 0, FT_UInt(pixelSize)) != 0) return false;
  m_size = pixelSize;
  return true;
}

float FreeTypeFont::lineHeight(int pixelSize) {
  if (!SetSize(pixelSize)) return float(pixelSize);
  // FreeType gives these metrics in 1/64 pixel: a height of 1216 is 19 pixels.
  return float(static_cast<FT_Face>(m_face)->size->metrics.height) / 64.0f;
}

float FreeTypeFont::ascender(int pixelSize) {
  if (!SetSize(pixelSize)) return float(pixelSize);
  return float(static_cast<FT_Face>(m_face)->size->metrics.ascender) / 64.0f;
}

float FreeTypeFont::Kerning(uint32_t, uint32_t, int) { return 0; }

float FreeTypeFont::Advance(uint32_t codepoint, int pixelSize) { return GetGlyph(codepoint, pixelSize).advance; }

bool FreeTypeFont::HasGlyph(uint32_t codepoint) const {
  // Also true without a face, so nothing is reported as missing when no font is loaded.
  if (!m_face || codepoint < 0x20) return true;
  return FT_Get_Char_Index(static_cast<FT_Face>(m_face), codepoint) != 0;
}

// Fills the atlas in shelves, left to right and then upward, with one empty pixel between
// neighbours. With m_shelfX at 2040, a glyph 20 wide does not fit in 2048, so a new shelf opens
// above the tallest glyph of the current one. False means no room is left, or that the glyph is
// larger than the atlas.
bool FreeTypeFont::Place(int w, int h, int& x, int& y) {
  if (w > kAtlasSize || h > kAtlasSize) return false;
  if (m_shelfX + w > kAtlasSize) {
    m_shelfY += m_shelfH + 1;
    m_shelfX = 0;
    m_shelfH = 0;
  }
  if (m_shelfY + h > kAtlasSize) return false;
  x = m_shelfX;
  y = m_shelfY;
  m_shelfX += w + 1;
  m_shelfH = std::max(m_shelfH, h);
  return true;
}

// The result refers into the cache. Adding other glyphs leaves it valid, but a full atlas clears
// the map, so copy what is needed before asking for another glyph.
const FreeTypeFont::Glyph& FreeTypeFont::GetGlyph(uint32_t codepoint, int pixelSize) {
  static const Glyph kNone;
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(codepoint, pixelSize);
  if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;
  if (!SetSize(pixelSize)) return kNone;
  FT_Face face = static_cast<FT_Face>(m_face);
  // A failed load is cached as an empty glyph, so it is not tried again on each request.
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) return m_glyphs[key] = Glyph{};
  const FT_GlyphSlot slot = face->glyph;
  Glyph g;
  g.valid = true;
  g.advance = float(slot->advance.x) / 64.0f;
  g.bearingX = float(slot->bitmap_left);
  g.bearingY = float(slot->bitmap_top);
  g.w = int(slot->bitmap.width);
  g.h = int(slot->bitmap.rows);
  // A space has an advance but no bitmap; it stays valid and takes no atlas room.
  if (g.w > 0 && g.h > 0) {
    int x = 0, y = 0;
    if (!Place(g.w, g.h, x, y)) {
      // The atlas is full: start it again; glyphs in use are rasterised anew as they are asked for.
      m_glyphs.clear();
      std::fill(m_atlas.begin(), m_atlas.end(), 0);
      m_shelfX = m_shelfY = m_shelfH = 0;
      MarkDirty(0, 0, kAtlasSize, kAtlasSize);
      if (!Place(g.w, g.h, x, y)) return m_glyphs[key] = Glyph{};
      SetSize(pixelSize);
      FT_Load_Char(face, codepoint, FT_LOAD_RENDER);
    }
    g.x = x, g.y = y;
    // FreeType rows run top to bottom; the atlas runs bottom to top like every texture.
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (int row = 0; row < g.h; ++row) {
      // Rows in FreeType's buffer lie pitch bytes apart, which can be more than the width, so step
      // by pitch but copy only g.w bytes.
      const uint8_t* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
      std::memcpy(&m_atlas[size_t(y + g.h - 1 - row) * kAtlasSize + size_t(x)], src, size_t(g.w));
    }
    MarkDirty(x, y, g.w, g.h);
  }
  return m_glyphs[key] = g;
}

void FreeTypeFont::MarkDirty(int x, int y, int w, int h) {
  // An empty rectangle is replaced, not merged, or its 0, 0 corner would stretch the region to the
  // atlas origin.
  if (!atlasDirty()) {
    m_dirtyLo = {x, y};
    m_dirtyHi = {x + w, y + h};
    return;
  }
  m_dirtyLo = glm::min(m_dirtyLo, glm::ivec2(x, y));
  m_dirtyHi = glm::max(m_dirtyHi, glm::ivec2(x + w, y + h));
}

std::vector<uint32_t> FreeTypeFont::DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The lead byte's high bits give the length: 0xE4 >> 4 is 14, so three bytes. A continuation
    // byte in this place gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > n) {
      // Only one byte is skipped, so decoding picks up at the next good lead byte. A text cut off
      // after E4 B8 yields two U+FFFD.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((s[i + size_t(k)] & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
      cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

}  // namespace sp
