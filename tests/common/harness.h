#pragma once
// Boots the game headless the way the binary does, with a fresh data directory, a fixed frame
// duration and scripted input, and offers what a test needs to play it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "common/log_capture.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/sdk/scripted_services.h"
#include "platform/ui/ui_map.h"

namespace sp {

class Preferences;
class SceneObject;

struct HarnessOptions {
  std::string scene;         // empty: the main scene, as a player starts
  std::string lang{"en"};
  double fixedStep{1.0 / 60};
  std::string dataDir;       // empty: a fresh temporary directory, removed afterwards
  std::optional<std::int64_t> now{};    // the clock's start, UTC seconds since 1970 (Clock::ParseIso8601); unset: the system's
  std::optional<std::uint64_t> seed{};  // the run's random seed; unset: from the clock
  std::string assetsDir;                // empty: the baked assets of this build
  bool desktopServices{false};  // the desktop's ads and dialogs instead of the scripted services
  std::string consentRegion{"other"};
  double adsLatency{1};
  bool updateAvailable{false};
  std::string catalogueUrl{};           // the catalogue server's base address; empty: the deployment setting
  int windowWidth{540};   // the device in portrait; `landscape` turns it
  int windowHeight{960};
  bool landscape{false};
  std::string replay{};   // an input script's text, played from the first frame as --replay plays a file
};

// Where a tap lands: a UI path as the UI map writes it ("Scene/Canvas/Title/Play", or its end
// "Title/Play"), or a point in window pixels from the top-left corner, as input scripts use.
struct At {
  At(const char* uiPath) : path(uiPath) {}
  At(std::string uiPath) : path(std::move(uiPath)) {}
  At(Vector2 windowPixels) : point(windowPixels) {}
  At(float x, float y) : point(Vector2(x, y)) {}
  std::string path{};
  Vector2 point{0, 0};
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  bool started() const { return m_runtime != nullptr; }
  const std::string& error() const { return m_error; }
  GameRuntime& runtime() { return *m_runtime; }
  const std::string& dataDir() const { return m_dataDir; }

  void RunFrames(int n);
  void RunSeconds(double seconds);  // whole frames of the fixed step
  // Runs frames until `done` holds or `maxFrames` pass; true when it held.
  template <class F> bool RunUntil(F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      RunFrames(1);
    }
    return done();
  }

  void TapAt(Vector2 screenPixels);                      // press this frame, release the next
  void Drag(Vector2 from, Vector2 to, int frames = 10);  // press, move over `frames`, release

  // Through the window's input path (Input::Feed), as a player's finger. A UI path that nothing a
  // tap could reach has fails the test with the paths there are, and returns false.
  bool Tap(const At& at);                                   // down this frame, up the next
  bool Hold(const At& at, double seconds);                  // down, held for whole frames, up
  bool Drag(const std::vector<At>& through, int framesPerLeg = 10);  // down at the first, moving through the rest, up at the last
  std::optional<Vector2> Locate(const std::string& uiPath);  // the centre of its rect in window pixels
  std::vector<UiMapEntry> UiElements();                        // what a tap could reach now, in the run's language
  // Plays an input script whose frame 0 is the next frame; false (and a failure) when it does not parse.
  bool Play(const std::string& scriptText);

  Color Pixel(int x, int y);            // of the last drawn frame, window pixels from the top-left, at the device size
  void SetClock(std::int64_t unixSeconds);
  bool SetClock(const std::string& iso8601);  // "2026-12-23T10:00:00Z"; false (and a failure) when it does not parse

  bool Screenshot(const std::string& pngPath);  // the last drawn frame
  Color PixelAt(int x, int y);                  // of the last drawn frame, origin bottom-left

  Preferences& prefs();
  ScriptedServices& services() { return ScriptedServices::current(); }  // with the scripted services
  bool Logged(const std::string& text) const { return Log::Contains(text); }

 private:
  void Feed(InputEvent::Kind kind, Vector2 windowPixels);
  std::optional<Vector2> Resolve(const At& at);

  test::LogCapture m_log{};
  std::string m_dataDir;
  bool m_ownsDir{false};
  std::string m_error;
  std::unique_ptr<GameRuntime> m_runtime;
};

}  // namespace sp
