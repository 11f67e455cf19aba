#pragma once
// What a tap could reach right now and what can be read, for outside checks and test scripts:
// every element that takes pointer hits on an enabled canvas (overlays included), grouped by the
// object that would handle the tap (a button with its icon and label is one entry), and every text
// a person can see. One list in drawing order: an entry comes where its first element is drawn, so
// a button's label follows its button as an entry of its own, with its own path (the same path
// as the button's when the button's own object draws the text: the button first).
// A text is seen when it and its canvas are active and enabled, it has characters to draw, some of
// its rect lies on screen and inside its clip, and its color is not transparent. A text that takes
// hits and that nothing handles is listed once, as its own control-less entry of kind "text".
#include <string>
#include <vector>

namespace sp {

struct UiMapEntry {
  std::string path{};   // "Scene/Object/Child"
  std::string kind{};   // button, drag area, scroll view, or the graphic of an element nothing handles: image, raw image, text
  bool interactable{false};  // a tap would do something (an enabled button, a drag area, a scroll view); never a text
  std::string text{};   // its text, else its accessible label, in the run's language; a text: what it shows
  std::vector<std::string> calls{};  // its click bindings, "Type.Method(arg)"
  int rect[4]{0, 0, 0, 0};  // x, y, w, h in window pixels from the top-left corner
  bool covered{false};  // something else takes a tap at the rect's centre (for a text: something drawn above it)
};

class UiMap {
 public:
  static std::vector<UiMapEntry> Build(bool chinese);
  static std::string ToJson(const std::vector<UiMapEntry>& entries);
  static bool Write(const std::string& path, bool chinese);  // false (and an error in the log) when the file cannot be written
};

}  // namespace sp
