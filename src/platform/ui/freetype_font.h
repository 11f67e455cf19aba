#pragma once
// The UI's one font face, rasterised with FreeType into an 8-bit glyph atlas on demand, at the
// pixel size a text is shown at, so glyphs stay sharp on any screen.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sp {

class FreeTypeFont {
 public:
  static constexpr int kAtlasSize = 2048;

  struct Glyph {
    bool valid{false};
    int x{0}, y{0}, w{0}, h{0};  // in the atlas, bottom row first
    float bearingX{0}, bearingY{0};  // pixels from the pen to the bitmap's left and top edges
    float advance{0};                 // pixels
  };

  static FreeTypeFont& instance();  // the default face, loaded on first use
  ~FreeTypeFont();

  bool ok() const { return m_face != nullptr; }
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);  // an empty glyph when the face lacks it
  float Advance(uint32_t codepoint, int pixelSize);
  bool HasGlyph(uint32_t codepoint) const;  // the face draws it (not its missing-glyph box); true for controls
  float Kerning(uint32_t left, uint32_t right, int pixelSize);
  float lineHeight(int pixelSize);  // baseline to baseline
  float ascender(int pixelSize);

  const std::vector<uint8_t>& atlas() const { return m_atlas; }
  bool atlasDirty() const { return m_dirtyHi.x > m_dirtyLo.x; }
  // The atlas pixels changed since ClearDirty: [lo, hi) in atlas pixels, bottom row first.
  glm::ivec2 dirtyLo() const { return m_dirtyLo; }
  glm::ivec2 dirtyHi() const { return m_dirtyHi; }
  void ClearDirty() { m_dirtyLo = m_dirtyHi = {0, 0}; }

  static std::vector<uint32_t> DecodeUtf8(const std::string& text);  // bad bytes read as U+FFFD

 private:
  FreeTypeFont();
  bool SetSize(int pixelSize);
  bool Place(int w, int h, int& x, int& y);

  void* m_library{nullptr};  // FT_Library
  void* m_face{nullptr};     // FT_Face
  int m_size{0};
  std::map<std::pair<uint32_t, int>, Glyph> m_glyphs{};
  std::vector<uint8_t> m_atlas{};
  int m_shelfX{0}, m_shelfY{0}, m_shelfH{0};
  void MarkDirty(int x, int y, int w, int h);
  glm::ivec2 m_dirtyLo{0, 0};
  glm::ivec2 m_dirtyHi{0, 0};
};

}  // namespace sp
