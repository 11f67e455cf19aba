/*
 * Boots the game's runtime inside the test process and drives it one frame at a time, so time
 * moves only when a test asks for frames. Taps and strokes become input events, each fed just
 * before the frame that handles it, while the waits alternate a check with a single frame until
 * the check holds or the budget is spent. Failures are reported as non-fatal test failures that
 * quote the UI map, the scenes or the last log lines. Apart from the destructor, nothing that
 * steps or reads the runtime may be called unless it started.
 */
#include "common/harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/app.h"
#include "core/scene_loader.h"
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

// The finger's step callback captures this and is first run by a later tap, when m_runtime is
// already set. m_log is the first member, so it is built before the runtime starts and lines
// logged during the start are held too.
Harness::Harness(HarnessOptions o) : m_finger([this] { RunFrames(1); }, o.lang == "zh") {
  m_dataDir = o.dataDir;
  // The temporary directory is made only when the options name none, so a directory passed in
  // outlives the harness and can be given to a second run.
  if (m_dataDir.empty()) m_dataDir = m_ownDir.emplace().path();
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
    // A script that does not parse leaves m_runtime null and the reason in m_error, which is how
    // started() and error() tell the test.
    if (!lo.replayScript) return;
  }
  m_runtime = GameRuntime::Start(lo, &m_error);
}

// Members go in reverse order, which would destroy m_finger first; the explicit reset ends the run
// while every other member still exists.
Harness::~Harness() { m_runtime.reset(); }  // before the data directory goes

void Harness::RunFrames(int n) {
  for (int i = 0; i < n; ++i) m_runtime->Step();
}

// Only y is flipped: on a screen 960 high, a point 955 up from the bottom is 5 down from the top.
Vector2 WindowPoint(Vector2 screenPixels) { return {screenPixels.x, float(Screen::height()) - screenPixels.y}; }

// Adding 0.5 rounds to the nearest frame. Half a second at 1/60 s is 30 frames even if the
// division comes out a hair below 30, where plain truncation would give 29.
int Harness::Frames(double seconds) const { return int(seconds / m_runtime->options().fixedStep + 0.5); }

void Harness::RunSeconds(double seconds) { RunFrames(Frames(seconds)); }

std::vector<UiMapEntry> Harness::UiElements() { return UiMap::Build(m_finger.chinese()); }

// The loader's part is left out when there is no app or loader yet, so this can be called at any
// point of a start.
std::string Harness::SceneState() const {
  std::string loaded;
  if (SceneManager* scenes = SceneManager::current())
    for (Scene* s : scenes->loadedScenes()) loaded += (loaded.empty() ? "\"" : ", \"") + s->name() + "\"";
  std::string state = "loaded: " + (loaded.empty() ? std::string("none") : loaded);
  if (App* app = App::instance(); app && app->sceneLoader()) {
    SceneLoader* loader = app->sceneLoader();
    state += loader->curScene ? "; content scene: \"" + loader->curScene->name() + "\"" : "; no content scene";
    state += loader->sceneObject().activeSelf() ? "; the loading screen is up" : "; the loading screen is down";
  }
  return state;
}

bool Harness::WaitForScene(const std::string& name, int maxFrames) {
  auto faced = [&] {
    SceneManager* scenes = SceneManager::current();
    if (!scenes) return false;
    SceneLoader* loader = App::instance() ? App::instance()->sceneLoader() : nullptr;
    // A scene can be loaded while the loading screen still hides it; that does not count as facing
    // it.
    if (loader && loader->sceneObject().activeSelf()) return false;
    if (name.empty()) return true;
    Scene* scene = scenes->GetSceneByName(name);
    if (!scene) return false;
    // Being loaded is not enough when there is a loader: the scene must be the active one or the
    // loader's content scene, otherwise the wait goes on.
    return scene == scenes->activeScene() || !loader || loader->curScene.get() == scene;
  };
  if (RunUntil(faced, maxFrames)) return true;
  ADD_FAILURE() << "waited " << maxFrames << " frames for " << (name.empty() ? std::string("the loading scene") : "scene \"" + name + "\"")
                << " to be loaded and shown; " << SceneState();
  return false;
}

bool Harness::WaitFor(const std::string& uiPath, Reach reach, int maxFrames) {
  // Kept outside the lambda so that the failure message describes the very map the last check
  // looked at.
  std::vector<UiMapEntry> entries;
  auto reached = [&] {
    entries = UiElements();
    const UiMapEntry* e = Finger::Find(entries, uiPath);
    // A path that fits several elements gives null as well, so the wait treats it like a missing
    // one and runs on until only one is left.
    if (!e) return false;
    if (reach == Reach::Listed) return true;
    return !e->covered && (reach == Reach::Shown || e->interactable);
  };
  if (RunUntil(reached, maxFrames)) return true;
  const char* how = reach == Reach::Listed ? "on the UI map" : reach == Reach::Shown ? "shown" : "shown and interactable";
  ADD_FAILURE() << "waited " << maxFrames << " frames for \"" << uiPath << "\" to be " << how << "; the UI map holds:" << Finger::Describe(entries);
  return false;
}

// The search covers lines logged before the call too, so a text that was already logged ends the
// wait without a frame.
bool Harness::WaitForLog(const std::string& text, int maxFrames) {
  if (RunUntil([&] { return Log::Contains(text); }, maxFrames)) return true;
  const std::vector<LogLine> lines = Log::Lines();
  std::string last;
  // Starts 20 lines from the end, so 50 lines begin at index 30. The size is unsigned, and without
  // the test for more than 20 the subtraction would wrap on a short log.
  for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i) last += "\n  " + lines[i].text;
  ADD_FAILURE() << "waited " << maxFrames << " frames for a log line holding \"" << text << "\"; the last lines are:" << (last.empty() ? " none" : last);
  return false;
}

// The result points into entries, so it is valid only while that vector lives unchanged.
const UiMapEntry* Finger::Find(const std::vector<UiMapEntry>& entries, const std::string& uiPath, int* matches) {
  auto ending = [&](const UiMapEntry& e) {
    // The slash check makes an ending match whole names only. The size test comes first because it
    // keeps the index of that slash from going below zero.
    return e.path.size() > uiPath.size() && e.path.ends_with(uiPath) && e.path[e.path.size() - uiPath.size() - 1] == '/';
  };
  auto control = [](const UiMapEntry& e) { return e.kind == "button" || e.kind == "drag area" || e.kind == "scroll view"; };
  std::vector<const UiMapEntry*> found;
  for (const UiMapEntry& e : entries)
    if (e.path == uiPath) found.push_back(&e);
  if (found.empty())
    for (const UiMapEntry& e : entries)
      if (ending(e)) found.push_back(&e);
  // A control's own label is listed beside it; the tap means the control.
  if (std::any_of(found.begin(), found.end(), [&](const UiMapEntry* e) { return control(*e); }))
    std::erase_if(found, [&](const UiMapEntry* e) { return !control(*e); });
  // Counted after plain entries have given way to controls. Null alone does not tell none from
  // several; Locate uses this count to word its failure.
  if (matches) *matches = int(found.size());
  return found.size() == 1 ? found.front() : nullptr;
}

std::string Finger::Describe(const std::vector<UiMapEntry>& entries) {
  if (entries.empty()) return " nothing";
  std::string out;
  for (const UiMapEntry& e : entries) {
    out += "\n  " + e.path + " (" + e.kind;
    if (e.interactable) out += ", interactable";
    if (e.covered) out += ", covered";
    out += ")";
  }
  return out;
}

std::optional<Vector2> Finger::Locate(const std::string& uiPath) {
  const std::vector<UiMapEntry> entries = UiMap::Build(m_chinese);
  int matches = 0;
  // The rect is used as left, top, width, height: {100, 200, 40, 20} has its centre at (120, 210).
  if (const UiMapEntry* e = Find(entries, uiPath, &matches)) return Vector2(e->rect[0] + e->rect[2] * 0.5f, e->rect[1] + e->rect[3] * 0.5f);
  ADD_FAILURE() << "\"" << uiPath << "\" " << (matches > 1 ? "names more than one element" : "is nothing a tap could reach")
                << "; the UI map holds:" << Describe(entries);
  return std::nullopt;
}

std::optional<Vector2> Finger::Resolve(const At& at) {
  if (at.path.empty()) return at.point;
  return Locate(at.path);
}

// Resolving comes first, so an unknown path feeds no event and runs no frame. A successful call
// always costs exactly one frame.
bool Finger::Feed(InputEvent::Kind kind, const At& at) {
  const std::optional<Vector2> p = Resolve(at);
  if (!p) return false;
  InputEvent e;
  e.kind = kind;
  e.position = *p;
  Input::Feed(e);
  m_step();
  return true;
}

bool Finger::Down(const At& at) { return Feed(InputEvent::Kind::Down, at); }
bool Finger::Move(const At& at) { return Feed(InputEvent::Kind::Move, at); }
bool Finger::Up(const At& at) { return Feed(InputEvent::Kind::Up, at); }

bool Finger::Tap(const At& at) { return Hold(at, 0); }

// The place is resolved once, so the release lands where the press did even if the press moves or
// removes the element. The release comes frames + 1 frames after the press, which makes a tap a
// hold of 0.
bool Finger::Hold(const At& at, int frames) {
  const std::optional<Vector2> p = Resolve(at);
  if (!p || !Down(*p)) return false;
  for (int i = 0; i < frames; ++i) m_step();
  return Up(*p);
}

bool Finger::Drag(const std::vector<At>& through, int framesPerLeg) {
  // Every stop is resolved before the press, so a bad path in the middle cannot leave a finger
  // down. The points then stay fixed, whatever the UI does during the stroke.
  std::vector<Vector2> points;
  for (const At& at : through) {
    const std::optional<Vector2> p = Resolve(at);
    if (!p) return false;
    points.push_back(*p);
  }
  if (points.empty()) return false;
  Down(points.front());
  // Counting from 1 skips the leg's start, which has already been fed, and ends exactly on its far
  // point: from x 100 to 200 in 4 frames the moves go to 125, 150, 175 and 200.
  for (size_t leg = 1; leg < points.size(); ++leg)
    for (int i = 1; i <= framesPerLeg; ++i) Move(glm::mix(points[leg - 1], points[leg], float(i) / float(framesPerLeg)));
  return Up(points.back());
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
  // This only queues the script; its events arrive as the caller runs further frames.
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
  // Outside points and a buffer too small for the screen give transparent black, the same as a
  // failed read. Widening to size_t before multiplying keeps the sizes out of int arithmetic.
  if (x < 0 || y < 0 || x >= w || y >= hgt || rgba.size() < size_t(w) * hgt * 4) return {0, 0, 0, 0};
  // Four bytes a pixel, rows from the bottom: at width 540, pixel (2, 1) starts at byte (540 + 2)
  // * 4 = 2168.
  const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// With a height of 960, row 5 from the top is row 954 from the bottom. Row 960 becomes -1, which
// PixelAt turns away.
Color Harness::Pixel(int x, int y) { return PixelAt(x, Screen::height() - 1 - y); }

void Harness::SetClock(std::int64_t unixSeconds) { Clock::Set(unixSeconds); }

bool Harness::SetClock(const std::string& iso8601) {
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
