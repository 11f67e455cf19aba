// The frame loop's cost per running behaviour, against a plain loop of virtual calls over the
// same number of objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench_report.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

// Outside an anonymous namespace, so the plain loop's call stays a real virtual call.
class Spinner : public sp::Behaviour {
 public:
  float angle{0};
  void OnFrame() override;  // public so the plain loop can call it too
};
void Spinner::OnFrame() { angle += 1.0f; }

namespace {

constexpr int kBehaviours = 10000;

double g_engine{0};
double g_plain{0};

std::vector<Spinner*> g_spinners;

void BM_EngineFrame(benchmark::State& state) {
  sp::Engine engine;
  g_spinners.clear();
  for (int i = 0; i < kBehaviours; ++i) g_spinners.push_back(sp::SceneObject::Create("s")->AddComponent<Spinner>());
  engine.Step(0.016f);
  for (auto _ : state) engine.Step(0.016f);

  // The same behaviours, called straight through their virtual OnFrame. The two are timed in
  // alternation, so a change in the machine's load falls on both alike.
  auto plain = [&] {
    for (Spinner* s : g_spinners) s->OnFrame();
    benchmark::ClobberMemory();
  };
  std::vector<double> ours, peer;
  for (int r = 0; r < 31; ++r) {
    ours.push_back(sp::bench::MedianSeconds([&] { engine.Step(0.016f); }, 20, 1));
    peer.push_back(sp::bench::MedianSeconds(plain, 20, 1));
  }
  std::sort(ours.begin(), ours.end());
  std::sort(peer.begin(), peer.end());
  g_engine = ours[ours.size() / 2];
  g_plain = peer[peer.size() / 2];
  state.counters["ns_per_behaviour"] = g_engine * 1e9 / kBehaviours;
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  sp::Log::SetEcho(false);
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::InOrder);
  sp::bench::Ratio("frame_loop_per_behaviour", g_engine, g_plain, 1.5);
  sp::bench::Figure("frame_loop_per_behaviour", g_engine * 1e9 / kBehaviours, "ns");
  return 0;
}
