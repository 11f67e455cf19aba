#pragma once
// Boots the game headless the way the binary does, with a fresh data directory, a fixed frame
// duration and scripted input, and offers what a test needs to play it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/sdk/scripted_services.h"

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

  bool Screenshot(const std::string& pngPath);  // the last drawn frame
  Color PixelAt(int x, int y);                  // of the last drawn frame, origin bottom-left

  Preferences& prefs();
  ScriptedServices& services() { return ScriptedServices::current(); }  // with the scripted services
  bool Logged(const std::string& text) const { return Log::Contains(text); }

 private:
  std::string m_dataDir;
  bool m_ownsDir{false};
  std::string m_error;
  std::unique_ptr<GameRuntime> m_runtime;
};

}  // namespace sp
