#pragma once
// Boots the game headless the way the binary does, with a fresh data directory, a fixed frame
// duration and scripted input, and offers what a test needs to play it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "common/log_capture.h"
#include "common/temp_dir.h"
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

// A screen point (origin bottom-left, as cameras and rect transforms give them) in window pixels
// from the top-left, where fingers press.
Vector2 WindowPoint(Vector2 screenPixels);

// How long every wait goes on before it fails the test: 20 s of 1/60 s frames, far beyond any
// load, animation or scripted answer of the game.
inline constexpr int kWaitFrames = 1200;

// What a wait for a UI element asks of it.
enum class Reach {
  Listed,        // on the UI map
  Shown,         // listed, and nothing else takes a tap at its centre
  Interactable,  // shown, and a tap would do something
};

// A player's finger on the window's input path (Input::Feed): each call feeds its events and runs
// the frames they take with `step`. The harness has one; a test on an engine of its own makes one.
// A UI path that nothing a tap could reach has fails the test with the paths there are, and the
// call returns false having pressed nothing.
class Finger {
 public:
  explicit Finger(std::function<void()> step, bool chinese = false) : m_step(std::move(step)), m_chinese(chinese) {}

  bool Tap(const At& at);                                            // down this frame, up the next
  bool Hold(const At& at, int frames);                               // down, `frames` more frames, up
  bool Drag(const std::vector<At>& through, int framesPerLeg = 10);  // down at the first, moving through the rest, up at the last
  // One event and one frame each, for a stroke a test looks at between its steps.
  bool Down(const At& at);
  bool Move(const At& at);
  bool Up(const At& at);

  std::optional<Vector2> Locate(const std::string& uiPath);  // the centre of its rect in window pixels
  // The entry a path names: an exact path before endings, and a control (button, drag area,
  // scroll view) before a plain graphic or text; nullptr when none or more than one is left.
  static const UiMapEntry* Find(const std::vector<UiMapEntry>& entries, const std::string& uiPath, int* matches = nullptr);
  static std::string Describe(const std::vector<UiMapEntry>& entries);  // one line per entry, for failures
  bool chinese() const { return m_chinese; }

 private:
  std::optional<Vector2> Resolve(const At& at);
  bool Feed(InputEvent::Kind kind, const At& at);

  std::function<void()> m_step;
  bool m_chinese{false};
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
  // Runs frames until `done` holds or `maxFrames` pass; true when it held. The waits below say
  // what they waited for when they fail; a test using this one says it with its assertion.
  template <class F> bool RunUntil(F done, int maxFrames = kWaitFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      RunFrames(1);
    }
    return done();
  }

  // Waits, frame by frame, and fails the test naming what was awaited and what was there instead.
  // A scene: loaded, and the one the player faces (the loading screen down and it the content
  // scene, or the main scene). Empty: whichever scene is loading, once it is in.
  bool WaitForScene(const std::string& name = {}, int maxFrames = kWaitFrames);
  bool WaitFor(const std::string& uiPath, Reach reach = Reach::Listed, int maxFrames = kWaitFrames);  // a UI element
  bool WaitForLog(const std::string& text, int maxFrames = kWaitFrames);  // a line holding `text`

  // Through the finger: window points from the top-left, or UI paths.
  bool Tap(const At& at) { return m_finger.Tap(at); }
  bool Hold(const At& at, double seconds) { return m_finger.Hold(at, Frames(seconds)); }
  bool Drag(const std::vector<At>& through, int framesPerLeg = 10) { return m_finger.Drag(through, framesPerLeg); }
  Finger& finger() { return m_finger; }
  std::optional<Vector2> Locate(const std::string& uiPath) { return m_finger.Locate(uiPath); }
  std::vector<UiMapEntry> UiElements();  // what a tap could reach now, in the run's language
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
  int Frames(double seconds) const;
  std::string SceneState() const;  // what is loaded and shown, for a failed wait

  test::LogCapture m_log{};
  std::optional<test::TempDir> m_ownDir{};  // when the options name no data directory
  std::string m_dataDir;
  std::string m_error;
  std::unique_ptr<GameRuntime> m_runtime;
  Finger m_finger;
};

}  // namespace sp
