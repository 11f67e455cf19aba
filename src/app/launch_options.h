#pragma once
// The desktop command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input_script.h"

namespace sp {

struct FrameFile {  // FRAME:FILE
  long long frame{0};
  std::string file{};
};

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
  std::vector<FrameFile> screenshotsAt{};  // write these frames' pictures at the end of the frame
  std::vector<FrameFile> uiMapsAt{};       // write what a tap could reach at the end of these frames
  std::string replay{};                    // input script fed as outside input
  std::optional<InputScript> replayScript{};  // read and checked while parsing
  std::string record{};                    // outside input written here as an input script
  int windowWidth{540};
  int windowHeight{960};
  bool hasSafeArea{false};
  int safeArea[4]{0, 0, 0, 0};  // x, y, w, h in pixels
  bool landscape{false};
  bool help{false};
  bool listComponents{false};  // print every component a scene may name, as JSON, and quit
  double adsLatency{1};              // seconds a desktop ad takes to load
  double adsFill{1};                 // share of desktop ad loads that get an ad, 0 to 1
  std::string consentRegion{"other"};  // eea: the desktop asks for consent on the first run
  bool updateAvailable{false};       // the desktop store offers an update
  bool scriptedServices{false};      // tests: every service answer comes from the test
  bool autoplay{false};              // play the typical visit by itself, through the input path
  std::string screenshotDir{};       // --autoplay writes one picture per stage here
  int loops{1};                      // --autoplay plays the visit this many times
  std::string statsFile{};           // frame times, scene switches and peak memory as JSON at exit
  // Headless: draw every frame, not only those whose pictures are read. The command line leaves it off
  // unless --draw-all; code that reads the screen whenever it likes (tests, benchmarks) keeps it on.
  bool drawAll{true};
};

// nullopt with *error naming the option (or the input script's file and line) and what was expected.
std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv, std::string* error);
const char* LaunchOptionsHelp();

}  // namespace sp
