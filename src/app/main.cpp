// sprayshop: boot, run the frame loop, shut down.
#include <cstdio>

#include "app/game_runtime.h"
#include "platform/core/log.h"
#include "platform/core/memory_stats.h"
#include "platform/core/quit_signal.h"
#include "platform/scene/component_registry.h"

int main(int argc, char** argv) {
  sp::MemoryStats::ShareHeapArenas();
  std::string error;
  auto options = sp::ParseLaunchOptions(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "sprayshop: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(sp::LaunchOptionsHelp(), stdout);
    return 0;
  }
  if (options->listComponents) {
    sp::RegisterAllComponents();
    std::fputs((sp::ComponentRegistry::instance().Describe().dump(2) + "\n").c_str(), stdout);
    return 0;
  }
  // Before the start, so a SIGTERM during it still ends the run through the normal shutdown.
  sp::QuitSignal::Install();
  auto runtime = sp::GameRuntime::Start(*options, &error);
  if (!runtime) {
    sp::Log::Error("Spray Shop cannot start: {}", error);
    return 1;
  }
  return runtime->Run();
}
