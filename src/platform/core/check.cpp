#include "platform/core/check.h"

#include <csignal>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/run_reset.h"

namespace sp::detail {

namespace {
// Sites remember the run they last logged in; a new run starts at a new number, so every site
// logs again without a list of sites.
std::atomic<unsigned> g_run{1};
[[maybe_unused]] const bool kReset = RunReset::Add([] { g_run.fetch_add(1); });

bool DebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
  return false;
}
}  // namespace

bool CheckShouldLog(std::atomic<unsigned>& site) {
  const unsigned run = g_run.load();
  return site.exchange(run) != run;
}

void CheckFailed(const char* file, int line, const std::string& message) {
  // From the source root, so the line reads the same on every machine.
  std::string_view path(file);
  if (const size_t at = path.rfind("/src/"); at != std::string_view::npos) path.remove_prefix(at + 1);
  Log::Error("{}:{}: {}", path, line, message);
  if (DebuggerAttached()) std::raise(SIGTRAP);
}

}  // namespace sp::detail
