// Frames of the goods workshop while the player strokes the spray across the goods, the rating
// of the painted goods at the finish, and the
// content-scene switch from the sale scene's tap to the workshop's first frame, both at 540 x 960
// headless through the whole game.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/game_runtime.h"
#include "bench_report.h"
#include "game_boot.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "levels/goods.h"
#include "levels/level1.h"
#include "levels/level_sold_cg.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stats {
  double median{0}, worst{0}, threadCpuShare{0};
  double processCpuMedian{0};  // every thread's CPU in a frame, the software rasteriser's too
};
Stats g_stroke;
double g_rating{0};  // seconds the finish spends judging the goods, after the stroke above
double g_switch{0};
double g_switchWorstFrame{0};

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Seconds used on the given CPU clock, so callers choose between one thread and the whole process.
// The value means something as a difference between two calls.
double Cpu(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double ThreadCpu() { return Cpu(CLOCK_THREAD_CPUTIME_ID); }

// Steps frames until the scene loader's object is inactive, which marks the end of a load. The
// first three frames ignore that state, since a load just requested may not have activated the
// loader yet. False after 1200 frames.
bool Settle(sp::GameRuntime& rt) {
  sp::SceneLoader* loader = sp::App::instance()->sceneLoader();
  for (int i = 0; i < 1200; ++i) {
    rt.Step();
    if (i > 2 && !loader->sceneObject().activeSelf()) return true;
  }
  return false;
}

// A borrowed pointer to a scene the loader owns. Fetch it again after a switch; it can be null in
// between.
sp::Scene* Content() { return sp::App::instance()->sceneLoader()->curScene.get(); }

void BM_Level1StrokeFrame(benchmark::State& state) {
  sp::bench::ScratchDir dir("level-bench");
  auto rt = sp::bench::BootGame(dir.path());
  if (!rt || !Settle(*rt)) return state.SkipWithError("no title");
  sp::Game* game = sp::App::instance()->game();
  game->gameLevel = 1;
  game->CreateLevel(false);
  if (!Settle(*rt)) return state.SkipWithError("no workshop");
  for (int i = 0; i < 5; ++i) rt->Step();
  auto* level = Content()->Find("Level1")->GetComponent<sp::Level1>();
  level->Next();  // to the spray step
  rt->Step();
  const sp::Vector3 c = sp::Camera::main()->WorldToScreenPoint(level->goods->transform().position());
  const sp::Vector2 middle(c.x, c.y);
  for (auto _ : state) {
    std::vector<double> frames, processCpu;
    double cpu = 0;
    sp::Input::FeedPress(middle);
    rt->Step();
    for (int i = 0; i < 300; ++i) {
      // A slow zigzag across the goods, as a finger paints.
      const float t = float(i) / 300.0f;
      sp::Input::FeedMove(middle + sp::Vector2(120.0f * std::sin(t * 12.0f), 80.0f * std::cos(t * 5.0f)));
      const double cpu0 = ThreadCpu(), process0 = Cpu(CLOCK_PROCESS_CPUTIME_ID);
      const auto a = Clock::now();
      rt->Step();
      frames.push_back(Seconds(a, Clock::now()));
      cpu += ThreadCpu() - cpu0;
      processCpu.push_back(Cpu(CLOCK_PROCESS_CPUTIME_ID) - process0);
    }
    sp::Input::FeedRelease(middle);
    rt->Step();
    g_rating = sp::bench::MedianSeconds([level] { benchmark::DoNotOptimize(level->RateGoods()); }, 5);
    double total = 0;
    for (double f : frames) total += f;
    std::sort(frames.begin(), frames.end());
    std::sort(processCpu.begin(), processCpu.end());
    g_stroke = {frames[frames.size() / 2], frames.back(), cpu / total, processCpu[processCpu.size() / 2]};
    state.SetIterationTime(total);
  }
  state.counters["median_ms"] = g_stroke.median * 1e3;
  state.counters["worst_ms"] = g_stroke.worst * 1e3;
}

void BM_SaleToWorkshopSwitch(benchmark::State& state) {
  sp::bench::ScratchDir dir("level-bench");
  auto rt = sp::bench::BootGame(dir.path());
  // As in a window: the scene's background work is not waited for within one frame.
  sp::Time::setDeterministic(false);
  if (!rt || !Settle(*rt)) return state.SkipWithError("no title");
  sp::Game* game = sp::App::instance()->game();
  // Every pass returns to the sale scene and settles there untimed, so the switch starts from the
  // same place.
  for (auto _ : state) {
    game->gameLevel = 1;
    game->CreateLevel(true);
    if (!Settle(*rt)) return state.SkipWithError("no sale scene");
    auto* sold = Content()->Find("LevelSoldCG")->GetComponent<sp::LevelSoldCG>();
    double worst = 0;
    // The clock starts before the tap's handler, so work done inside that call counts in the
    // total. The worst frame covers the Step calls alone.
    const auto a = Clock::now();
    sold->ToMakeGoods();
    // Until the workshop has run its first frame (its first step is set there).
    for (int i = 0; i < 2000; ++i) {
      const auto f0 = Clock::now();
      rt->Step();
      worst = std::max(worst, Seconds(f0, Clock::now()));
      sp::Scene* s = Content();
      // The old scene may still be current, or none at all, so each lookup depends on the one
      // before it.
      sp::SceneObject* o = s && s->name() == "Level1" ? s->Find("Level1") : nullptr;
      auto* level = o ? o->GetComponent<sp::Level1>() : nullptr;
      if (level && level->goods) break;
    }
    g_switch = Seconds(a, Clock::now());
    g_switchWorstFrame = worst;
    state.SetIterationTime(g_switch);
  }
}

// One iteration is already a whole stroke or switch, so the count is fixed at 1 and manual time
// supplies the duration. Each repetition boots the game anew.
BENCHMARK(BM_Level1StrokeFrame)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleToWorkshopSwitch)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  sp::Log::SetEcho(false);
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::InOrder);
  sp::bench::Figure("level1_stroke_frame_median", g_stroke.median * 1e3, "ms");
  sp::bench::Figure("level1_stroke_frame_worst", g_stroke.worst * 1e3, "ms");
  sp::bench::Figure("level1_stroke_frame_thread_cpu_share", g_stroke.threadCpuShare, "of_frame");
  sp::bench::Figure("level1_stroke_frame_process_cpu_median", g_stroke.processCpuMedian * 1e3, "ms");
  // The finish frame may spend at most 2 ms on the rating.
  sp::bench::Ratio("level1_finish_rating_vs_2ms", g_rating * 1e3, 2.0, 1.0);
  sp::bench::Figure("sale_tap_to_workshop_first_frame", g_switch * 1e3, "ms");
  sp::bench::Figure("sale_tap_to_workshop_worst_frame", g_switchWorstFrame * 1e3, "ms");
  return 0;
}
