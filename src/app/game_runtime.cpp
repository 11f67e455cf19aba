#include "app/game_runtime.h"

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "app/autoplay.h"
#include "app/frame_stats.h"
#include "app/process_stats.h"
#include "core/app.h"
#include "core/scene_loader.h"
#include "platform/audio/audio_system.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/input_recorder.h"
#include "platform/core/input_script_player.h"
#include "platform/core/log.h"
#include "platform/core/quit_signal.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/deployment_settings.h"
#include "platform/device/device.h"
#include "platform/physics/physics_world.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/graphics.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/desktop_services.h"
#include "platform/sdk/scripted_services.h"
#include "platform/sdk/service_system.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_map.h"
#include "platform/ui/ui_system.h"
#include "services/ads_manager.h"
#include "platform/web/curl_client.h"

namespace sp {

namespace {
std::string ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// Per run: this run's platform services, and the service singletons start afresh over them.
void InstallServices(const LaunchOptions& o, const std::string& dataDir) {
  if (o.scriptedServices) {
    ScriptedServices::Install();
  } else {
    DesktopServiceOptions d;
    d.headless = o.headless;
    d.adsLatency = o.adsLatency;
    d.adsFill = o.adsFill;
    d.consentRegion = o.consentRegion;
    d.updateAvailable = o.updateAvailable;
    d.dataDir = dataDir;
    d.catalogueDir = Assets::root() + "/catalogue/app";
    d.ownPackage = DeploymentSettings::instance().packageIdentifier;
    d.playWebHost = DeploymentSettings::instance().storeLinks.googlePlayWebHost;
    InstallDesktopServices(d);
  }
  // The run-reset list made a manager before the settings were read; this one reads them.
  AdsManager::Reset();
}

double ClockSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A fixed-step run's clock advances with its frames, from --now or from when it started; with
// --now and --seed (or --now alone, which seeds from the clock) the run repeats exactly.
// Returns the start as --now takes it.
std::string StartClockAndRandom(const LaunchOptions& options) {
  Time::setDeterministic(options.fixedStep > 0);
  if (options.now) Clock::Set(*options.now);
  else if (options.fixedStep > 0) Clock::Set(Clock::now());
  Random::Seed(options.seed ? *options.seed : std::uint64_t(Clock::now()));
  const std::string start = Clock::FormatIso8601(Clock::now());
  Log::Info("Clock starts at {}, random seed {} (--now {} --seed {} repeats them)", start, Random::seed(), start, Random::seed());
  return start;
}
}  // namespace

GameRuntime::GameRuntime() = default;

std::unique_ptr<GameRuntime> GameRuntime::Start(const LaunchOptions& options, std::string* error) {
  std::unique_ptr<GameRuntime> rt(new GameRuntime());
  rt->m_options = options;
  // First: making the engine resets every run's static state, which the lines below then set.
  rt->m_engine = std::make_unique<Engine>();
  // Nobody watches a headless run, so its frames follow game time, not however fast they draw.
  if (options.headless && options.fixedStep <= 0) rt->m_options.fixedStep = 1.0 / 60;
  QuitSignal::Clear();  // a signal is for the run it arrived in
  rt->m_dataDir = DataDirectory::Resolve(options.dataDir);
  // A full disk or a read-only folder costs the saves, not the game: the store keeps trying.
  std::string unwritable;
  const bool writable = DataDirectory::Prepare(rt->m_dataDir, &unwritable);
  if (!writable) Log::Warning("{}; the game plays without saving and saves again as soon as a write succeeds", unwritable);
  if (writable) Log::OpenFile(rt->m_dataDir + "/log.txt");
  Device::SetPersistentDataPath(rt->m_dataDir);
  if (options.lang == "zh") Device::SetLanguageOverride("zh-CN");
  else if (options.lang == "en") Device::SetLanguageOverride("en-US");
  else Device::SetLanguageOverride("");

  const std::string exeDir = ExecutableDir();
  DeploymentSettings::Load(options.configFile.empty() ? exeDir + "/config/deployment.json" : options.configFile);
  if (!options.catalogueUrl.empty()) DeploymentSettings::OverrideCatalogueBaseUrl(options.catalogueUrl);
  Device::SetApplicationIdentifier(DeploymentSettings::instance().packageIdentifier);
  Assets::SetRoot(options.assetsDir.empty() ? exeDir + "/assets" : options.assetsDir);
  Assets::ClearCache();
  if (!writable) Preferences::instance().OpenWhenWritable(rt->m_dataDir);
  else if (!Preferences::instance().Open(rt->m_dataDir))
    Log::Error("Progress cannot be saved in {} this run; the game starts with defaults.", rt->m_dataDir);

  RegisterAllComponents();
  const std::string clockStart = StartClockAndRandom(rt->m_options);
  InstallServices(rt->m_options, rt->m_dataDir);
  auto* scenes = rt->m_engine->AddSystem(std::make_unique<SceneManager>());
  DisplayOptions display;
  display.headless = options.headless;
  display.width = options.windowWidth;
  display.height = options.windowHeight;
  display.hasSafeArea = options.hasSafeArea;
  display.safeArea = Rect{float(options.safeArea[0]), float(options.safeArea[1]), float(options.safeArea[2]), float(options.safeArea[3])};
  display.landscape = options.landscape;
  display.screenshotPath = options.screenshot;
  display.paceFrames = rt->m_options.fixedStep <= 0;  // fixed-step runs go as fast as they can
  auto web = std::make_unique<CurlClient>();  // made first: libcurl loads while GL starts
  auto renderer = std::make_unique<GlesRenderer>(display);
  if (!renderer->ok()) {
    if (error) *error = "the window or OpenGL ES could not start; see the log above";
    return nullptr;
  }
  // The script's events go in at the start of their frame, the same way the window's do.
  if (options.replayScript) rt->m_engine->AddSystem(std::make_unique<InputScriptPlayer>(*options.replayScript));
  if (options.autoplay) {
    AutoplayOptions a;
    a.screenshotDir = options.screenshotDir;
    a.loops = options.loops;
    a.windowWidth = options.windowWidth;
    a.windowHeight = options.windowHeight;
    a.failureDir = rt->m_dataDir;
    std::error_code ec;
    if (!a.screenshotDir.empty() && !std::filesystem::is_directory(a.screenshotDir, ec) && !std::filesystem::create_directories(a.screenshotDir, ec)) {
      if (error) *error = "the screenshot folder \"" + a.screenshotDir + "\" cannot be made: " + ec.message();
      return nullptr;
    }
    rt->m_autoplay = rt->m_engine->AddSystem(std::make_unique<Autoplay>(std::move(a)));
  }
  if (!options.statsFile.empty()) rt->m_stats = std::make_unique<FrameStats>();
  // Headless nobody sees a frame: only those written to a file are drawn (a windowed run draws them all).
  if (options.headless && !options.drawAll) rt->m_engine->SetDrawDecider([r = rt.get()] { return r->PictureRead(); });
  rt->m_engine->AddSystem(std::move(renderer));
  rt->m_engine->AddSystem(std::make_unique<UiSystem>());
  rt->m_engine->AddSystem(std::make_unique<PhysicsWorld>());
  rt->m_engine->AddSystem(std::make_unique<AudioSystem>(options.headless));
  rt->m_engine->AddSystem(std::make_unique<ServiceSystem>());
  rt->m_engine->AddSystem(std::move(web));

  // A development scene opens by itself; otherwise the main scene, which goes on to the title.
  const std::string first = options.scene.empty() ? "Main" : options.scene;
  if (!scenes->LoadNow(first)) {
    if (error) *error = "The scene \"" + first + "\" could not be loaded; see the log above.";
    return nullptr;
  }
  if (!options.record.empty()) {
    rt->m_recorder = std::make_unique<InputRecorder>();
    // What the run starts from besides its input, so that a replay without these options repeats it too.
    const std::vector<std::string> start{"--now", clockStart, "--seed", std::to_string(Random::seed()),
                                         "--lang", Device::systemLanguageIsChinese() ? "zh" : "en", "--consent-region", options.consentRegion};
    if (!rt->m_recorder->Start(options.record, options.windowWidth, options.windowHeight, error, start)) return nullptr;
  }
  Log::Info("Spray Shop started{} with data in {}", options.headless ? " headless" : "", rt->m_dataDir);
  return rt;
}

GameRuntime::~GameRuntime() {
  m_recorder.reset();
  if (m_engine)
    if (auto* renderer = m_engine->GetSystem<GlesRenderer>()) {
      // A signal after the last frame's render passes: its picture was not drawn, so draw it now.
      if (!m_options.screenshot.empty() && m_steps > 0 && !m_engine->frameDrawn()) m_engine->Redraw();
      renderer->SaveScreenshotIfRequested();
    }
  if (m_engine) m_engine->Shutdown();
  m_engine.reset();
  Preferences::instance().Close();
  Log::CloseFile();
}

void GameRuntime::Step() {
  double dt = m_options.fixedStep;
  if (dt <= 0) {
    const double now = ClockSeconds();
    dt = m_lastClock < 0 ? 1.0 / 60 : now - m_lastClock;
    m_lastClock = now;
    dt = std::min(dt, 0.1);  // a stall (debugger, window drag) must not become one huge step
  }
  if (m_stats) m_stats->BeginFrame();
  ++m_steps;
  m_engine->Step(float(dt));
  EndFrameStats();
  WriteFrameOutputs(Time::frameCount() - 1);
  if (m_autoplay) {
    const std::string shot = m_autoplay->TakeScreenshot();
    if (!shot.empty())
      if (auto* renderer = m_engine->GetSystem<GlesRenderer>()) renderer->SaveScreenshot(shot);
  }
}

// Pictures and maps written after the frame are not the player's frame time.
void GameRuntime::EndFrameStats() {
  if (!m_stats) return;
  SceneLoader* loader = App::instance() ? App::instance()->sceneLoader() : nullptr;
  const std::string scene = loader && loader->curScene ? loader->curScene->name() : "Main";
  m_stats->EndFrame(scene, loader && loader->sceneObject().activeSelf(), m_engine->frameDrawn(), Graphics::uiDrawCallsLastFrame());
}

// Asked inside the frame, after its events: the autoplay's shot and a quit are known by then.
bool GameRuntime::PictureRead() const {
  const long long frame = Time::frameCount() - 1;
  for (const FrameFile& at : m_options.screenshotsAt)
    if (at.frame == frame) return true;
  if (m_autoplay && m_autoplay->screenshotPending()) return true;
  if (m_options.screenshot.empty()) return false;
  const bool lastFrame = m_options.frames >= 0 && m_steps >= m_options.frames;
  return lastFrame || m_engine->quitRequested() || QuitSignal::raised();
}

void GameRuntime::WriteFrameOutputs(long long frame) {
  for (const FrameFile& at : m_options.screenshotsAt)
    if (at.frame == frame)
      if (auto* renderer = m_engine->GetSystem<GlesRenderer>()) renderer->SaveScreenshot(at.file);
  for (const FrameFile& at : m_options.uiMapsAt) {
    if (at.frame != frame) continue;
    // The map speaks the game's language; a scene opened on its own has no App and follows the device.
    const bool chinese = App::instance() ? App::instance()->Language() == App::Languages::CN : Device::systemLanguageIsChinese();
    UiMap::Write(at.file, chinese);
  }
}

int GameRuntime::Run() {
  long long frame = 0;
  for (; !m_engine->quitRequested(); ++frame) {
    if (m_options.frames >= 0 && frame >= m_options.frames) break;
    if (QuitSignal::raised()) {
      Log::Info("Asked to stop by a signal after {} frames; saving and quitting", frame);
      break;
    }
    Step();
  }
  for (const auto* list : {&m_options.screenshotsAt, &m_options.uiMapsAt})
    for (const FrameFile& at : *list)
      if (at.frame >= frame)
        Log::Warning("\"{}\" was not written: the run ended after {} frames, before frame {}.", at.file, frame, at.frame);
  if (m_options.headless) {
    // Without a window nobody saw it, so say what happened.
    std::string scenes;
    for (auto& s : m_engine->GetSystem<SceneManager>()->scenes()) scenes += (scenes.empty() ? "" : ", ") + s->name();
    Log::Info("Ran {} frames headless ({:.1f} s of game time). Scenes loaded now: {}. Progress: {}/preferences.sqlite, log: {}/log.txt.",
              frame, Time::time(), scenes, m_dataDir, m_dataDir);
  }
  if (m_stats) m_stats->Write(m_options.statsFile, PeakResidentMegabytes(), double(Graphics::peakTextureBytes()) / (1024.0 * 1024.0));
  return m_autoplay ? m_autoplay->exitCode() : 0;
}

}  // namespace sp
