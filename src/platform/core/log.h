#pragma once
// The engine's log: info, warning and error lines to stderr and to log.txt in the data directory.
// Any thread may write; each line arrives whole, and lines from one thread keep their order.
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level{LogLevel::Info};
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A> static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

  static bool OpenFile(const std::string& path);  // appends to path; false (and a stderr line) when it cannot
  static void CloseFile();
  static void SetEcho(bool toStderr);             // tests keep stderr quiet
  static bool echo();
  static std::vector<LogLine> Lines();            // a copy of everything logged since the last ClearLines (or Engine)
  static void ClearLines();
  static bool Contains(std::string_view text);    // any line holding text
};

}  // namespace sp
