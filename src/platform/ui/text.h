#pragma once
// A line or paragraph of text in WenQuanYi Micro Hei (Latin and Chinese in one face), laid out in
// the element's rectangle: size in canvas units, color, one of nine alignments, wrapping at spaces
// (and between any two Chinese characters) or running past the right edge.
#include <string>
#include <vector>

#include "platform/ui/graphic.h"

namespace sp {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  const std::string& text() const { return m_text; }  // UTF-8
  void setText(std::string t) { m_text = std::move(t); }
  int fontSize() const { return m_fontSize; }
  void setFontSize(int s) { m_fontSize = s; }
  TextAnchor alignment() const { return m_alignment; }
  void setAlignment(TextAnchor a) { m_alignment = a; }
  bool wrap() const { return m_wrap; }
  void setWrap(bool w) { m_wrap = w; }
  float lineSpacing() const { return m_lineSpacing; }
  void setLineSpacing(float s) { m_lineSpacing = s; }
  // A rim of this color and width (canvas units; 0 for none) keeps light text readable on a light button.
  Color outlineColor() const { return m_outlineColor; }
  void setOutlineColor(Color c) { m_outlineColor = c; }
  float outlineWidth() const { return m_outlineWidth; }
  void setOutlineWidth(float w) { m_outlineWidth = w; }

  // The laid-out lines (after wrapping) and the width of the widest, in canvas units.
  std::vector<std::string> Lines() const;
  float preferredWidth() const;
  void Populate(UiQuads& out, float pixelsPerUnit) override;

  // Logs a warning once per text that overflows its box or holds a character the font lacks.
  static constexpr const char* kOverflowWarning = "overflows its box";
  static constexpr const char* kMissingGlyphWarning = "has characters the font lacks";

  static void DescribeFields(Fields<Text>& f);  // m_text, m_fontSize, m_alignment, m_wrap, m_lineSpacing, m_color, m_outlineColor, m_outlineWidth

 private:
  std::string m_text{};
  int m_fontSize{40};
  TextAnchor m_alignment{TextAnchor::UpperLeft};
  bool m_wrap{true};
  float m_lineSpacing{1};
  Color m_outlineColor{0, 0, 0, 1};
  float m_outlineWidth{0};
  std::string m_checkedText{};  // the text last checked for overflow and missing characters
  bool m_checked{false};
};

}  // namespace sp
