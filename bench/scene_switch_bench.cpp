// Every frame of each content-scene switch a player makes, at 540 x 960 headless through the
// whole game: from the call that asks for the scene to the frame that hides the loading screen,
// plus the two frames after it. The game runs as in a window, where background work finishes
// when it is ready (a fixed-step run finishes every load in one frame so that runs repeat).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "bench_report.h"
#include "game_boot.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "levels/level_sold_cg.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Switch {
  double worstFrame{0};  // ms
  int frames{0};
  double total{0};  // ms
  double toFirstFrame{0};  // ms from the ask to the end of the new scene's first frame, as --stats counts a switch
};
std::map<std::string, std::vector<Switch>> g_runs;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

std::unique_ptr<sp::GameRuntime> Boot(const std::string& dir) {
  auto rt = sp::bench::BootGame(dir);
  // As in a window: background work is not waited for.
  sp::Time::setDeterministic(false);
  return rt;
}

sp::SceneLoader* Loader() { return sp::App::instance()->sceneLoader(); }
std::string ContentName() {
  sp::Scene* s = Loader()->curScene.get();
  return s ? s->name() : "";
}

// Runs frames until `scene` is up and the loading screen is gone; false after 2000 frames.
bool SwitchTo(sp::GameRuntime& rt, const std::string& scene, const std::function<void()>& ask, Switch* out) {
  std::vector<double> frames;
  const auto a = Clock::now();
  ask();
  int after = -1;
  double toFirstFrame = 0;
  for (int i = 0; i < 2000 && after < 2; ++i) {
    const auto f0 = Clock::now();
    rt.Step();
    frames.push_back(Ms(f0, Clock::now()));
    if (toFirstFrame == 0 && ContentName() == scene) toFirstFrame = Ms(a, Clock::now());
    if (after >= 0) ++after;
    else if (ContentName() == scene && !Loader()->sceneObject().activeSelf()) after = 0;
  }
  if (after < 2) return false;
  if (out) *out = {*std::max_element(frames.begin(), frames.end()), int(frames.size()), Ms(a, Clock::now()), toFirstFrame};
  return true;
}

void BM_ContentSceneSwitches(benchmark::State& state) {
  sp::bench::ScratchDir dir("scene-switch-bench");
  auto rt = Boot(dir.path());
  if (!rt || !SwitchTo(*rt, "UI", [] {}, nullptr)) return state.SkipWithError("no title");
  sp::Game* game = sp::App::instance()->game();
  struct Step {
    const char* name;
    const char* scene;
    std::function<void()> ask;
  };
  const std::vector<Step> steps = {
      {"ui_to_sold", "LevelSoldCG", [game] { game->gameLevel = 1, game->CreateLevel(true); }},
      {"sold_to_level1", "Level1",
       [] { Loader()->curScene->Find("LevelSoldCG")->GetComponent<sp::LevelSoldCG>()->ToMakeGoods(); }},
      {"level1_to_ui", "UI", [game] { game->ToTitle(); }},
      {"ui_to_level0", "Level0", [game] { game->gameLevel = 0, game->CreateLevel(false); }},
      {"level0_to_ui", "UI", [game] { game->ToTitle(); }},
  };
  for (auto _ : state) {
    double total = 0;
    for (const Step& s : steps) {
      Switch sw;
      if (!SwitchTo(*rt, s.scene, s.ask, &sw)) return state.SkipWithError(s.name);
      // Settle between switches, as a player looks at the scene before tapping on.
      for (int i = 0; i < 30; ++i) rt->Step();
      g_runs[s.name].push_back(sw);
      total += sw.total;
    }
    state.SetIterationTime(total / 1e3);
  }
}

BENCHMARK(BM_ContentSceneSwitches)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  sp::Log::SetEcho(false);
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::InOrder);
  double worstOfAll = 0;
  for (auto& [name, runs] : g_runs) {
    std::vector<double> worst, frames, total, toFirstFrame;
    for (const Switch& s : runs)
      worst.push_back(s.worstFrame), frames.push_back(s.frames), total.push_back(s.total), toFirstFrame.push_back(s.toFirstFrame);
    const double w = *std::max_element(worst.begin(), worst.end());
    worstOfAll = std::max(worstOfAll, w);
    sp::bench::Figure((name + "_worst_frame_median").c_str(), Median(worst), "ms");
    sp::bench::Figure((name + "_worst_frame_max").c_str(), w, "ms");
    sp::bench::Figure((name + "_frames_median").c_str(), Median(frames), "frames", 0);
    sp::bench::Figure((name + "_total_median").c_str(), Median(total), "ms");
    sp::bench::Figure((name + "_to_first_frame_median").c_str(), Median(toFirstFrame), "ms");
    if (name == "sold_to_level1") sp::bench::Ratio("sold_to_level1_switch_over_250ms", Median(toFirstFrame), 250, 1);
  }
  sp::bench::Ratio("scene_switch_worst_frame_over_50ms", worstOfAll, 50, 1);
  // Decoded assets kept across switches cost memory; the game's budget is 200 MB.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  sp::bench::Figure("scene_switch_peak_rss", double(usage.ru_maxrss) / 1024, "MB");
  return 0;
}
