/*
 * Turns test options into a headless game run and drives it one frame at a time. Input goes from a
 * UI path or a point through Resolve to window pixels, then through Feed into the game's input,
 * with a frame run after each event so that the game sees it. Read-back comes from the renderer's
 * last frame. A failed start leaves no runtime, so a test has to check started() before it runs
 * frames or sends input.
 */
#include "common/harness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/input_script_player.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/render/gles_device.h"
#include "platform/render/gles_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/preferences.h"

namespace sp {

namespace {
// mkdtemp overwrites the XXXXXX in place, which is why it gets the string's own writable buffer.
// The result is empty when no directory could be made.
std::string MakeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "sprayshop-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}
}  // namespace

Harness::Harness(HarnessOptions o) {
  m_dataDir = o.dataDir;
  if (m_dataDir.empty()) {
    m_dataDir = MakeTempDir();
    // Marks the directory for removal; one passed in by the test stays, so a later run can start
    // from its data.
    m_ownsDir = true;
  }
  LaunchOptions lo;
  lo.headless = true;
  lo.dataDir = m_dataDir;
  lo.fixedStep = o.fixedStep;
  lo.now = o.now;
  lo.seed = o.seed;
  lo.lang = o.lang;
  lo.scene = o.scene;
  lo.catalogueUrl = o.catalogueUrl;
  lo.scriptedServices = !o.desktopServices;
  lo.consentRegion = o.consentRegion;
  lo.adsLatency = o.adsLatency;
  lo.updateAvailable = o.updateAvailable;
  lo.windowWidth = o.windowWidth;
  lo.windowHeight = o.windowHeight;
  lo.landscape = o.landscape;
  lo.assetsDir = o.assetsDir.empty() ? std::string(SPRAYSHOP_ASSET_DIR) : o.assetsDir;
  lo.configFile = std::string(SPRAYSHOP_BINARY_DIR) + "/config/deployment.json";
  if (!o.replay.empty()) {
    lo.replayScript = InputScript::Parse(o.replay, "replay", &m_error);
    // Stopping here leaves m_runtime null and the parser's message in m_error.
    if (!lo.replayScript) return;
  }
  m_runtime = GameRuntime::Start(lo, &m_error);
}

Harness::~Harness() {
  // The runtime goes first, so that it is no longer using the data directory when that is deleted.
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  m_runtime.reset();
  if (m_ownsDir) {
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
  }
}

void Harness::RunFrames(int n) {
  for (int i = 0; i < n; ++i) m_runtime->Step();
}

void Harness::RunSeconds(double seconds) {
  // Rounds to the nearest frame: a quotient of 29.9999 would otherwise be cut to 29 instead of 30.
  RunFrames(int(seconds / m_runtime->options().fixedStep + 0.5));
}

namespace {
// Flips y between a bottom-left and a top-left origin: on a screen 960 high, y = 100 becomes 860.
Vector2 ToWindow(Vector2 screenPixels) { return {screenPixels.x, float(Screen::height()) - screenPixels.y}; }
}  // namespace

void Harness::TapAt(Vector2 p) { Tap(At(ToWindow(p))); }

void Harness::Drag(Vector2 from, Vector2 to, int frames) { Drag({At(ToWindow(from)), At(ToWindow(to))}, frames); }

void Harness::Feed(InputEvent::Kind kind, Vector2 windowPixels) {
  InputEvent e;
  e.kind = kind;
  e.position = windowPixels;
  Input::Feed(e);
}

std::vector<UiMapEntry> Harness::UiElements() { return UiMap::Build(m_runtime->options().lang == "zh"); }

// A full path wins outright; otherwise the text must be the ending of exactly one path. Nothing
// found, or several endings, records a test failure that lists the paths, and returns nothing.
std::optional<Vector2> Harness::Locate(const std::string& uiPath) {
  const std::vector<UiMapEntry> entries = UiElements();
  const UiMapEntry* found = nullptr;
  int endings = 0;
  for (const UiMapEntry& e : entries) {
    if (e.path == uiPath) {
      found = &e;
      // Discards any endings counted earlier, so an exact match is never reported as ambiguous.
      endings = 1;
      break;
    }
    // The ending must start right after a slash: "Title/Play" fits "Scene/Canvas/Title/Play", but
    // "Button" does not fit "Toolbar/PenButton". The size test comes first so that the index
    // cannot fall below zero.
    if (e.path.size() > uiPath.size() && e.path.ends_with(uiPath) && e.path[e.path.size() - uiPath.size() - 1] == '/') {
      if (!found) found = &e;
      ++endings;
    }
  }
  // The rect holds x, y, width and height: 100, 200, 40, 20 gives the centre (120, 210).
  if (found && endings == 1) return Vector2(found->rect[0] + found->rect[2] * 0.5f, found->rect[1] + found->rect[3] * 0.5f);
  std::string paths;
  for (const UiMapEntry& e : entries) paths += "\n  " + e.path;
  ADD_FAILURE() << "\"" << uiPath << "\" " << (endings > 1 ? "names more than one element" : "is nothing a tap could reach")
                << "; the UI map holds:" << paths;
  return std::nullopt;
}

std::optional<Vector2> Harness::Resolve(const At& at) {
  if (at.path.empty()) return at.point;
  return Locate(at.path);
}

bool Harness::Tap(const At& at) { return Hold(at, 0); }

bool Harness::Hold(const At& at, double seconds) {
  // Resolved once, before the press, so the release lands on the same point even if the element
  // has moved since.
  const std::optional<Vector2> p = Resolve(at);
  if (!p) return false;
  Feed(InputEvent::Kind::Down, *p);
  RunFrames(1);
  if (seconds > 0) RunSeconds(seconds);
  Feed(InputEvent::Kind::Up, *p);
  RunFrames(1);
  return true;
}

bool Harness::Drag(const std::vector<At>& through, int framesPerLeg) {
  std::vector<Vector2> points;
  // All points are resolved before the press, so an unknown path fails without leaving a finger
  // down.
  for (const At& at : through) {
    const std::optional<Vector2> p = Resolve(at);
    if (!p) return false;
    points.push_back(*p);
  }
  if (points.empty()) return false;
  Feed(InputEvent::Kind::Down, points.front());
  RunFrames(1);
  for (size_t leg = 1; leg < points.size(); ++leg) {
    // Starts at 1 because the leg's first point has already been sent; the last step is exactly
    // the end point. From x = 100 to 200 in 4 frames the moves are 125, 150, 175 and 200.
    for (int i = 1; i <= framesPerLeg; ++i) {
      Feed(InputEvent::Kind::Move, glm::mix(points[leg - 1], points[leg], float(i) / float(framesPerLeg)));
      RunFrames(1);
    }
  }
  Feed(InputEvent::Kind::Up, points.back());
  RunFrames(1);
  return true;
}

bool Harness::Play(const std::string& scriptText) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse(scriptText, "script", &error);
  if (!script) {
    ADD_FAILURE() << error;
    return false;
  }
  // Between frames the count is the number of the frame about to run.
  for (ScriptedEvent& e : script->events) e.frame += Time::frameCount();
  // No frame runs here; the events arrive as the test runs frames afterwards.
  m_runtime->engine().AddSystem(std::make_unique<InputScriptPlayer>(std::move(*script)));
  return true;
}

bool Harness::Screenshot(const std::string& path) {
  auto* r = m_runtime->engine().GetSystem<GlesRenderer>();
  return r && r->SaveScreenshot(path);
}

Color Harness::PixelAt(int x, int y) {
  auto* r = m_runtime->engine().GetSystem<GlesRenderer>();
  std::vector<uint8_t> rgba;
  if (!r || !r->device().ReadScreen(rgba)) return {0, 0, 0, 0};
  // The screen's size, not the options': a landscape run turns the device.
  const int w = Screen::width(), hgt = Screen::height();
  // Anything outside the screen, or a buffer too small for it, gives transparent black, the same
  // as a failed read.
  if (x < 0 || y < 0 || x >= w || y >= hgt || rgba.size() < size_t(w) * hgt * 4) return {0, 0, 0, 0};
  const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Row numbers need the extra - 1: at height 960, row 0 from the top is row 959 from the bottom.
Color Harness::Pixel(int x, int y) { return PixelAt(x, Screen::height() - 1 - y); }

void Harness::SetClock(std::int64_t unixSeconds) { Clock::Set(unixSeconds); }

bool Harness::SetClock(const std::string& iso8601) {
  // Parsed before the clock is touched, so bad text leaves the time unchanged.
  const std::optional<std::int64_t> t = Clock::ParseIso8601(iso8601);
  if (!t) {
    ADD_FAILURE() << "\"" << iso8601 << "\" is no UTC date and time like 2026-12-23T10:00:00Z";
    return false;
  }
  Clock::Set(*t);
  return true;
}

Preferences& Harness::prefs() { return Preferences::instance(); }

}  // namespace sp
