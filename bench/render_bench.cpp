// One frame (update and render) of the RenderCheck scene at 540 x 960 headless, and the same scene
// with 20 skinned, animated characters added; then the whole game's title, and its workshop under
// a full-screen rewarded ad, with the UI draws each frame makes. Each frame waits for the GPU so
// its work is counted.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "bench_report.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "game_boot.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/animator.h"
#include "platform/render/gles_device.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/model_instance.h"
#include "platform/render/render_components.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/sdk/platform_services.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"

namespace {

// Keyed by the same names main uses to look up the medians, so a renamed benchmark has to change
// in both places. Each repetition overwrites its entry, leaving the count read after the last
// one's final frame.
std::map<std::string, int> g_drawCalls{};
std::map<std::string, int> g_uiDrawCalls{};

// The engine owns every system; renderer is a borrowed pointer into it, valid only while engine
// lives. ok turns true only at the end of the constructor, so each early return leaves a stage
// that Run refuses to time.
struct Stage {
  std::unique_ptr<sp::Engine> engine{};
  sp::GlesRenderer* renderer{nullptr};
  bool ok{false};

  explicit Stage(int characters) {
    engine = std::make_unique<sp::Engine>();
    sp::Assets::SetRoot(SPRAYSHOP_ASSET_DIR);
    sp::DisplayOptions o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    auto* scenes = engine->AddSystem(std::make_unique<sp::SceneManager>());
    renderer = engine->AddSystem(std::make_unique<sp::GlesRenderer>(o));
    engine->AddSystem(std::make_unique<sp::UiSystem>());
    // The scene is only asked for once the renderer has started.
    if (!renderer->ok() || !scenes->LoadNow("RenderCheck")) return;
    // Loaded even when no characters are wanted, so a missing model stops the plain scene's
    // benchmark too. All the characters share this one model.
    auto model = sp::Assets::Load<sp::Model>("models/characters/character0.glb");
    if (!model) return;
    for (int i = 0; i < characters; ++i) {
      sp::SceneObject* o = sp::SceneObject::Create("Extra");
      // Rows of five, 0.45 apart in x and 0.5 in z; i / 5 is integer division. Character 7 is
      // column 2 of row 1, so it stands at x = -0.9 + 0.9 = 0 and z = 0.6 + 0.5 = 1.1.
      o->transform().setPosition({-0.9f + 0.45f * float(i % 5), 0, 0.6f + 0.5f * float(i / 5)});
      o->transform().setEulerAngles({0, 180, 0});
      auto* instance = o->AddComponent<sp::ModelInstance>();
      // Dressed like a player: one neck and one head decoration of the four each.
      instance->setInactiveNodes({"NeckDecoration1", "NeckDecoration2", "NeckDecoration3", "HeadDecoration1", "HeadDecoration2", "HeadDecoration3"});
      instance->setModel(model);
      // Odd characters walk and even ones idle, so twenty characters split ten and ten between the
      // two clips.
      o->AddComponent<sp::Animator>()->Play(i % 2 ? "Walking" : "Idle");
    }
    for (int i = 0; i < 30; ++i) Frame();  // shaders, glyphs and uploads happen once, before timing
    ok = true;
  }
  void Frame() {
    // The step is fixed, however long the frame really took, so every run moves the animations on
    // by the same amounts.
    engine->Step(1.0f / 60.0f);
    renderer->device().Finish();
  }
};

// The stage is built and warmed up before the timed loop, and is still alive when its draw calls
// are read after it.
void Run(benchmark::State& state, int characters, const char* name) {
  Stage stage(characters);
  if (!stage.ok) {
    state.SkipWithError("the RenderCheck scene or the renderer did not start (are the assets baked?)");
    return;
  }
  for (auto _ : state) stage.Frame();
  g_drawCalls[name] = stage.renderer->drawCalls();
}

// Steps until the loading screen is gone and nothing overlays the game.
bool Settle(sp::GameRuntime& rt) {
  sp::SceneLoader* loader = sp::App::instance()->sceneLoader();
  // Bounded, so a game that never gets there yields false and the caller skips its benchmark
  // instead of hanging.
  for (int i = 0; i < 1200; ++i) {
    rt.Step();
    // The first start asks for consent: answered as a player would, by its first choice.
    if (sp::DesktopOverlay& o = sp::DesktopOverlay::instance(); o.showing() && o.root()->name() == "ConsentDialog")
      if (sp::SceneObject* yes = o.Find("Consent")) yes->GetComponent<sp::Button>()->onClick.Raise();
    // The first three steps never count as settled: right after a scene is asked for, a loading
    // screen that is not up yet would look like one already gone.
    if (i > 2 && !loader->sceneObject().activeSelf() && !sp::DesktopOverlay::instance().showing()) return true;
  }
  return false;
}

// Expects a game already settled in the state to be measured; the counts are taken once, after the
// last timed frame.
void TimeGameFrames(benchmark::State& state, sp::GameRuntime& rt, sp::GlesRenderer& renderer, const char* name) {
  for (auto _ : state) {
    rt.Step();
    renderer.device().Finish();
  }
  g_drawCalls[name] = renderer.drawCalls();
  g_uiDrawCalls[name] = renderer.device().uiDrawCalls();
}

void TitleFrame(benchmark::State& state) {
  sp::bench::ScratchDir dir("render-bench");
  // Declared after dir, so the game is destroyed before its scratch directory.
  auto rt = sp::bench::BootGame(dir.path());
  if (!rt || !Settle(*rt) || !sp::GlesRenderer::instance()) return state.SkipWithError("the game did not reach its title");
  for (int i = 0; i < 30; ++i) rt->Step();
  TimeGameFrames(state, *rt, *sp::GlesRenderer::instance(), "TitleFrame");
}

void WorkshopUnderAdFrame(benchmark::State& state) {
  sp::bench::ScratchDir dir("render-bench");
  auto rt = sp::bench::BootGame(dir.path());
  if (!rt || !Settle(*rt) || !sp::GlesRenderer::instance()) return state.SkipWithError("the game did not reach its title");
  sp::Game* game = sp::App::instance()->game();
  game->gameLevel = 1;
  game->CreateLevel(false);
  // CreateLevel starts another switch, so the game has to settle a second time before the ad goes
  // on top.
  if (!Settle(*rt)) return state.SkipWithError("the game did not reach its workshop");
  // A rewarded house ad straight from the ads service: the longest, and it covers the screen.
  std::unique_ptr<sp::FullScreenAd> ad;
  // The callback fills the local ad, at once or during a later step. The error is dropped: a
  // failed load shows up as ad still being null when the 600 steps below run out.
  sp::PlatformServices::ads().Load(sp::AdFormat::Rewarded, "render-bench", [&ad](std::unique_ptr<sp::FullScreenAd> loaded, std::optional<sp::AdError>) {
    ad = std::move(loaded);
  });
  for (int i = 0; i < 600 && !ad; ++i) rt->Step();
  if (!ad) return state.SkipWithError("no rewarded ad loaded");
  ad->Show();
  for (int i = 0; i < 30; ++i) rt->Step();
  // Makes sure the ad is really up before timing, otherwise the bare workshop would be measured
  // under this name.
  if (!sp::DesktopOverlay::instance().showing()) return state.SkipWithError("no rewarded ad showed");
  TimeGameFrames(state, *rt, *sp::GlesRenderer::instance(), "WorkshopUnderAdFrame");
}

void RenderCheckFrame(benchmark::State& state) { Run(state, 0, "RenderCheckFrame"); }
void TwentyCharactersFrame(benchmark::State& state) { Run(state, 20, "TwentyCharactersFrame"); }

// A fixed iteration count keeps the animated stretch equal between runs: 120 frames of 1/60 s are
// 2 s of scene time.
BENCHMARK(RenderCheckFrame)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(TwentyCharactersFrame)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(7)->ReportAggregatesOnly(true);
// The rewarded ad lasts long enough for every repetition to run under it.
BENCHMARK(TitleFrame)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WorkshopUnderAdFrame)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  sp::Log::SetEcho(false);
  // Both registrations come before the benchmarks run, so they are in place when Stage loads its
  // scene.
  sp::RegisterRenderComponents();
  sp::RegisterUIComponents();
  sp::bench::MedianReporter reporter;
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::InOrder, &reporter);
  auto& m = reporter.medians;  // milliseconds
  // Without a positive median for the plain scene the program exits with 1 and reports no figures.
  if (m["RenderCheckFrame"] <= 0) return 1;
  sp::bench::Figure("render_check_frame", m["RenderCheckFrame"], "ms", 2);
  sp::bench::Figure("render_check_draw_calls", g_drawCalls["RenderCheckFrame"], "calls", 0);
  sp::bench::Figure("render_check_20_characters_frame", m["TwentyCharactersFrame"], "ms", 2);
  sp::bench::Figure("render_check_20_characters_draw_calls", g_drawCalls["TwentyCharactersFrame"], "calls", 0);
  sp::bench::Figure("title_frame", m["TitleFrame"], "ms", 2);
  sp::bench::Figure("title_ui_draw_calls", g_uiDrawCalls["TitleFrame"], "calls", 0);
  sp::bench::Figure("workshop_under_ad_frame", m["WorkshopUnderAdFrame"], "ms", 2);
  sp::bench::Figure("workshop_under_ad_ui_draw_calls", g_uiDrawCalls["WorkshopUnderAdFrame"], "calls", 0);
  sp::bench::Figure("workshop_under_ad_draw_calls", g_drawCalls["WorkshopUnderAdFrame"], "calls", 0);
  // Compared with a fixed budget of 12 draws, not a second measurement: 9 UI draws would give 9 /
  // 12 = 0.75, and 12 give exactly 1.
  sp::bench::Ratio("title_ui_draw_calls_over_12", g_uiDrawCalls["TitleFrame"], 12, 1);
  sp::bench::Ratio("workshop_under_ad_ui_draw_calls_over_10", g_uiDrawCalls["WorkshopUnderAdFrame"], 10, 1);
  return 0;
}
