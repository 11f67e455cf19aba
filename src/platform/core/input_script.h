#pragma once
// Input scripts: plain text, one outside event a line, "FRAME down|move|up X Y", "FRAME key back",
// "FRAME pause", "FRAME resume" or "FRAME quit"; "#" starts a comment, a first line "# window WxH"
// names the window the script was made in, and a "# options ..." line before the first event the
// recorded run's starting state (its clock, seed, language, region). Frames count from 0;
// positions are window pixels from the top-left.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"

namespace sp {

struct ScriptedEvent {
  long long frame{0};
  InputEvent event{};
  bool operator==(const ScriptedEvent&) const = default;
};

struct InputScript {
  int windowWidth{0};  // 0 when the script names no window
  int windowHeight{0};
  std::vector<std::string> options{};  // the words after "# options", e.g. {"--seed", "68"}
  int optionsLine{0};                  // its line number, for messages; 0 when there is none
  std::vector<ScriptedEvent> events{};

  // nullopt with *error "FILE:LINE: expected ..., got ..." for the first line that is wrong.
  static std::optional<InputScript> Parse(std::string_view text, const std::string& fileName, std::string* error);
  static std::optional<InputScript> Load(const std::string& path, std::string* error);  // Parse of the file's text
  static std::string FormatWindow(int width, int height);                // "# window 540x960"
  static std::string FormatOptions(const std::vector<std::string>& options);  // "# options --seed 68"
  static std::string FormatEvent(long long frame, const InputEvent& e);  // one line, single spaces, no newline
};

}  // namespace sp
