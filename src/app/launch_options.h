#pragma once
// The desktop command line.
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
  std::string lang;            // simulated device language: en or zh; empty uses the system's
  std::string scene;           // open this content scene directly (development checks)
  std::string screenshot;      // write the last frame as PNG on exit
  int windowWidth{540};
  int windowHeight{960};
  bool hasSafeArea{false};
  int safeArea[4]{0, 0, 0, 0};  // x, y, w, h in pixels
  bool landscape{false};
  bool help{false};
  double adsLatency{1};              // seconds a desktop ad takes to load
  double adsFill{1};                 // share of desktop ad loads that get an ad, 0 to 1
  std::string consentRegion{"other"};  // eea: the desktop asks for consent on the first run
  bool updateAvailable{false};       // the desktop store offers an update
  bool scriptedServices{false};      // tests: every service answer comes from the test
};

std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv, std::string* error);
const char* LaunchOptionsHelp();

}  // namespace sp
