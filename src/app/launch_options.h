#pragma once
// The desktop command line.
#include <cstdint>
#include <optional>
#include <string>

namespace sp {

struct LaunchOptions {
  bool headless{false};        // no window, no sound device
  std::string dataDir;         // empty: $XDG_DATA_HOME/sprayshop or ~/.local/share/sprayshop
  std::string configFile;      // empty: config/deployment.json beside the binary
  std::string assetsDir;       // empty: assets/ beside the binary
  int frames{-1};              // quit after this many frames; -1 runs until closed
  double fixedStep{0};         // every frame lasts exactly this long; 0 follows the clock
  std::optional<std::int64_t> now{};    // the game's UTC clock starts here (seconds since 1970); unset: the system clock
  std::optional<std::uint64_t> seed{};  // the run's random seed; unset: taken from the clock
  std::string lang;            // simulated device language: en or zh; empty uses the system's
  std::string catalogueUrl;     // the catalogue server's base address this run; empty: the deployment setting
  std::string scene;           // open this content scene directly (development checks)
  std::string screenshot;      // write the last frame as PNG on exit
  int windowWidth{540};
  int windowHeight{960};
  bool hasSafeArea{false};
  int safeArea[4]{0, 0, 0, 0};  // x, y, w, h in pixels
  bool landscape{false};
  bool help{false};
};

std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv, std::string* error);
const char* LaunchOptionsHelp();

}  // namespace sp
