// One frame (update and render) of the RenderCheck scene at 540 x 960 headless, and the same scene
// with 20 skinned, animated characters added. Each frame waits for the GPU so its work is counted.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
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
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"

namespace {

// Run fills this by benchmark name and main reads it afterwards; each repetition overwrites the
// count of the one before.
std::map<std::string, int> g_drawCalls{};

// The engine owns the systems, so `renderer` is valid for as long as the engine lives. The
// constructor can stop early at several points, so callers must check `ok` before calling Frame.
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
    // The scene is not loaded at all if the renderer failed to start.
    if (!renderer->ok() || !scenes->LoadNow("RenderCheck")) return;
    // The model is required even with no extra characters, so both benchmarks fail alike when it
    // is absent.
    auto model = sp::Assets::Load<sp::Model>("models/characters/character0.glb");
    if (!model) return;
    for (int i = 0; i < characters; ++i) {
      sp::SceneObject* o = sp::SceneObject::Create("Extra");
      // Five to a row, 0.45 apart from x = -0.9 to 0.9, with rows 0.5 apart. Character 7 stands at
      // x = 0, z = 1.1, and twenty characters fill four rows.
      o->transform().setPosition({-0.9f + 0.45f * float(i % 5), 0, 0.6f + 0.5f * float(i / 5)});
      o->transform().setEulerAngles({0, 180, 0});
      auto* instance = o->AddComponent<sp::ModelInstance>();
      // Dressed like a player: one neck and one head decoration of the four each.
      instance->setInactiveNodes({"NeckDecoration1", "NeckDecoration2", "NeckDecoration3", "HeadDecoration1", "HeadDecoration2", "HeadDecoration3"});
      instance->setModel(model);
      // Odd characters walk and even ones idle, so twenty characters play ten of each.
      o->AddComponent<sp::Animator>()->Play(i % 2 ? "Walking" : "Idle");
    }
    for (int i = 0; i < 30; ++i) Frame();  // shaders, glyphs and uploads happen once, before timing
    ok = true;
  }
  void Frame() {
    // The step is fixed, so the animation advances by the same amount however long the frame took
    // to draw.
    engine->Step(1.0f / 60.0f);
    renderer->device().Finish();
  }
};

void Run(benchmark::State& state, int characters, const char* name) {
  // A fresh stage is built for each call; its loading and warm-up happen before the timed loop.
  Stage stage(characters);
  if (!stage.ok) {
    state.SkipWithError("the RenderCheck scene or the renderer did not start (are the assets baked?)");
    return;
  }
  for (auto _ : state) stage.Frame();
  g_drawCalls[name] = stage.renderer->drawCalls();
}

void RenderCheckFrame(benchmark::State& state) { Run(state, 0, "RenderCheckFrame"); }
void TwentyCharactersFrame(benchmark::State& state) { Run(state, 20, "TwentyCharactersFrame"); }

// Fixed counts make each repetition cover the same stretch of animation: 120 frames are 2 seconds
// of scene time, and the 60 below are 1 second.
BENCHMARK(RenderCheckFrame)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(TwentyCharactersFrame)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  sp::Log::SetEcho(false);
  // Component types are registered before RunBenchmarks, since each stage loads its scene from
  // inside a benchmark.
  sp::RegisterRenderComponents();
  sp::RegisterUIComponents();
  sp::bench::MedianReporter reporter;
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::InOrder, &reporter);
  auto& m = reporter.medians;  // milliseconds
  // A benchmark that did not run reads as 0 here, so without the plain scene's time nothing is
  // reported.
  if (m["RenderCheckFrame"] <= 0) return 1;
  sp::bench::Figure("render_check_frame", m["RenderCheckFrame"], "ms", 2);
  sp::bench::Figure("render_check_draw_calls", g_drawCalls["RenderCheckFrame"], "calls", 0);
  sp::bench::Figure("render_check_20_characters_frame", m["TwentyCharactersFrame"], "ms", 2);
  sp::bench::Figure("render_check_20_characters_draw_calls", g_drawCalls["TwentyCharactersFrame"], "calls", 0);
  return 0;
}
