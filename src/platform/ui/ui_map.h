#pragma once
// What a tap could reach right now, for outside checks and test scripts: every element that takes
// pointer hits on an enabled canvas (overlays included), grouped by the object that would handle
// the tap (a button with its icon and label is one entry), in drawing order.
#include <string>
#include <vector>

namespace sp {

struct UiMapEntry {
  std::string path{};   // "Scene/Object/Child"
  std::string kind{};   // button, scroll view, or the graphic of an element nothing handles: image, raw image, text
  bool interactable{false};  // a tap would do something (an enabled button, a scroll view)
  std::string text{};   // its text, else its accessible label, in the run's language
  std::vector<std::string> calls{};  // its click bindings, "Type.Method(arg)"
  int rect[4]{0, 0, 0, 0};  // x, y, w, h in window pixels from the top-left corner
  bool covered{false};  // something else takes a tap at the rect's centre
};

class UiMap {
 public:
  static std::vector<UiMapEntry> Build(bool chinese);
  static std::string ToJson(const std::vector<UiMapEntry>& entries);
  static bool Write(const std::string& path, bool chinese);  // false (and an error in the log) when the file cannot be written
};

}  // namespace sp
