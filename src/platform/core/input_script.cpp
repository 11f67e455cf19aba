/*
 * Turns input script text into a list of frame-stamped events, and formats lines of the same forms
 * for writing. Load reads the whole file and hands it to Parse, which goes line by line and gives
 * up at the first bad one, so a caller gets a complete script or none. The helpers pass around
 * views into the caller's text; what the script keeps is copied out of it. Parse and the Format
 * functions share one grammar, so a change to it belongs in both.
 */
#include "platform/core/input_script.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <sstream>

namespace sp {

namespace {

constexpr const char* kEventForms = "FRAME down|move|up X Y, FRAME key back, FRAME pause, FRAME resume or FRAME quit";

// The end pointer must reach the end of s: from_chars stops quietly at the first foreign
// character, so "12a" would otherwise read as 12. Out-of-range values and a leading "+" fail too.
template <class T> bool ToNumber(std::string_view s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Dropping "\r" lets files with CRLF line ends parse the same, since Load opens them in binary.
std::string_view Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while ((i = s.find_first_not_of(" \t", i)) != std::string_view::npos) {
    // The last word has no blank after it; npos is clamped to the size, and the next search then
    // ends the loop.
    const size_t end = std::min(s.find_first_of(" \t", i), s.size());
    out.push_back(s.substr(i, end - i));
    i = end;
  }
  return out;
}

// "# window 540x960": true with the size; false when the line is some other comment.
// A line that starts like a window line but is not one is an error.
bool WindowLine(std::string_view line, int& w, int& h, std::string& problem) {
  if (line.empty() || line[0] != '#') return false;
  const std::vector<std::string_view> words = Words(Trim(line.substr(1)));
  if (words.empty() || words[0] != "window") return false;
  // Without exactly two words x stays npos, so "# window" and "# window 540 960" both end in the
  // problem below.
  const size_t x = words.size() == 2 ? words[1].find('x') : std::string_view::npos;
  if (x == std::string_view::npos || !ToNumber(words[1].substr(0, x), w) || !ToNumber(words[1].substr(x + 1), h) || w <= 0 || h <= 0)
    problem = "expected \"# window WxH\" with the window size in pixels, e.g. \"# window 540x960\"";
  // True even for a malformed window line; the caller tells the two apart by whether problem is
  // empty.
  return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& fileName, std::string* error) {
  InputScript script;
  int lineNo = 0;
  auto fail = [&](std::string_view line, const std::string& expected) -> std::optional<InputScript> {
    if (error) *error = fmt::format("{}:{}: {}; got \"{}\"", fileName, lineNo, expected, Trim(line));
    return std::nullopt;
  };
  size_t pos = 0;
  // With <= a text ending in a newline gives one more, empty line, which is skipped. The last line
  // sets pos to size + 1, which ends the loop.
  while (pos <= text.size()) {
    const size_t nl = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (lineNo == 1) {
      std::string problem;
      if (WindowLine(Trim(line), script.windowWidth, script.windowHeight, problem)) {
        if (!problem.empty()) return fail(line, problem);
        continue;
      }
    }
    // Only the first options line ahead of all events counts; a later one falls through and is
    // dropped as a comment.
    if (const std::string_view t = Trim(line); t.starts_with('#') && script.events.empty() && script.optionsLine == 0) {
      const std::vector<std::string_view> c = Words(t.substr(1));
      if (!c.empty() && c[0] == "options") {
        script.options.assign(c.begin() + 1, c.end());
        script.optionsLine = lineNo;
        continue;
      }
    }
    const std::vector<std::string_view> w = Words(Trim(line.substr(0, std::min(line.find('#'), line.size()))));
    if (w.empty()) continue;
    ScriptedEvent e;
    if (!ToNumber(w[0], e.frame)) return fail(line, fmt::format("expected a frame number first: {}", kEventForms));
    if (e.frame < 0) return fail(line, "expected a frame number of 0 or more");
    // Equal frames are fine, but going back is not: the player walks the list forward and stops at
    // the first event still to come.
    if (!script.events.empty() && e.frame < script.events.back().frame)
      return fail(line, fmt::format("expected frame {} or later, the frame of the line before", script.events.back().frame));
    const std::string_view kind = w.size() > 1 ? w[1] : std::string_view();
    if (kind == "down" || kind == "move" || kind == "up") {
      int x = 0, y = 0;
      if (w.size() != 4 || !ToNumber(w[2], x) || !ToNumber(w[3], y))
        return fail(line, fmt::format("expected \"FRAME {} X Y\" with X and Y in whole window pixels", kind));
      e.event.kind = kind == "down" ? InputEvent::Kind::Down : kind == "move" ? InputEvent::Kind::Move : InputEvent::Kind::Up;
      e.event.position = Vector2(float(x), float(y));
    } else if (kind == "key") {
      if (w.size() != 3 || w[2] != "back") return fail(line, "expected \"FRAME key NAME\" with the key name back");
      e.event.kind = InputEvent::Kind::Key;
      e.event.key = Key::Back;
    } else if ((kind == "pause" || kind == "resume" || kind == "quit") && w.size() == 2) {
      e.event.kind = kind == "pause" ? InputEvent::Kind::Pause : kind == "resume" ? InputEvent::Kind::Resume : InputEvent::Kind::Quit;
    } else {
      return fail(line, fmt::format("expected {}", kEventForms));
    }
    script.events.push_back(e);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{}: the input script cannot be read; expected a readable text file", path);
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

std::string InputScript::FormatWindow(int width, int height) { return fmt::format("# window {}x{}", width, height); }

std::string InputScript::FormatOptions(const std::vector<std::string>& options) { return fmt::format("# options {}", fmt::join(options, " ")); }

std::string InputScript::FormatEvent(long long frame, const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Up: {
      const char* name = e.kind == InputEvent::Kind::Down ? "down" : e.kind == InputEvent::Kind::Move ? "move" : "up";
      // Parse takes whole pixels only, so positions are rounded, halves away from zero: 10.5 is
      // written as 11.
      return fmt::format("{} {} {} {}", frame, name, std::lround(e.position.x), std::lround(e.position.y));
    }
    case InputEvent::Kind::Key: return fmt::format("{} key back", frame);
    case InputEvent::Kind::Pause: return fmt::format("{} pause", frame);
    case InputEvent::Kind::Resume: return fmt::format("{} resume", frame);
    case InputEvent::Kind::Quit: return fmt::format("{} quit", frame);
  }
  return {};
}

}  // namespace sp
