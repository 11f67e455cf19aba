#include "platform/core/log.h"

#include <cstdio>

namespace sp {
namespace {
FILE* g_file{nullptr};
bool g_echo{true};
std::vector<LogLine> g_lines;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), int(text.size()), text.data());
  if (g_file) {
    std::fprintf(g_file, "[%s] %.*s\n", Prefix(level), int(text.size()), text.data());
    std::fflush(g_file);
  }
  // Bounded so a long session cannot grow without end; tests read recent lines only.
  if (g_lines.size() >= 100000) g_lines.erase(g_lines.begin(), g_lines.begin() + 50000);
  g_lines.push_back({level, std::string(text)});
}

bool Log::OpenFile(const std::string& path) {
  CloseFile();
  g_file = std::fopen(path.c_str(), "a");
  if (!g_file) std::fprintf(stderr, "[error] Cannot open the log file %s\n", path.c_str());
  return g_file != nullptr;
}

void Log::CloseFile() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void Log::SetEcho(bool toStderr) { g_echo = toStderr; }
const std::vector<LogLine>& Log::Lines() { return g_lines; }
void Log::ClearLines() { g_lines.clear(); }

bool Log::Contains(std::string_view text) {
  for (const auto& l : g_lines)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace sp
