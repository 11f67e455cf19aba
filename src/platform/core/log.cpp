#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

#include "platform/core/run_reset.h"

namespace sp {
namespace {
// Lines come from the frame thread and from others (an SDK's completion, an encoder); one lock
// keeps each line whole and the file and the kept lines in one order.
std::mutex g_mutex;
FILE* g_file{nullptr};
bool g_echo{true};
std::vector<LogLine> g_lines;
[[maybe_unused]] const bool kReset = RunReset::Add([] { Log::ClearLines(); });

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
  const std::string line = fmt::format("[{}] {}\n", Prefix(level), text);
  std::lock_guard lock(g_mutex);
  if (g_echo) std::fwrite(line.data(), 1, line.size(), stderr);
  if (g_file) {
    std::fwrite(line.data(), 1, line.size(), g_file);
    std::fflush(g_file);
  }
  // Bounded so a long session cannot grow without end; tests read recent lines only.
  if (g_lines.size() >= 100000) g_lines.erase(g_lines.begin(), g_lines.begin() + 50000);
  g_lines.push_back({level, std::string(text)});
}

bool Log::OpenFile(const std::string& path) {
  CloseFile();
  FILE* f = std::fopen(path.c_str(), "ae");
  if (!f) std::fprintf(stderr, "[error] Cannot open the log file %s\n", path.c_str());
  std::lock_guard lock(g_mutex);
  g_file = f;
  return f != nullptr;
}

void Log::CloseFile() {
  std::lock_guard lock(g_mutex);
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void Log::SetEcho(bool toStderr) {
  std::lock_guard lock(g_mutex);
  g_echo = toStderr;
}

bool Log::echo() {
  std::lock_guard lock(g_mutex);
  return g_echo;
}

std::vector<LogLine> Log::Lines() {
  std::lock_guard lock(g_mutex);
  return g_lines;
}

void Log::ClearLines() {
  std::lock_guard lock(g_mutex);
  g_lines.clear();
}

bool Log::Contains(std::string_view text) {
  std::lock_guard lock(g_mutex);
  for (const auto& l : g_lines)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace sp
