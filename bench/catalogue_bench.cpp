// Frame times of the title's icon strip and video tile while the catalogue, every icon and a video
// download from a server on 127.0.0.1, against the same screen idle on a warm cache. Besides the
// wall clock, the frame thread's own CPU time per frame: on a loaded machine it still shows what the
// downloads add to a frame.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include <time.h>

#include "app/game_runtime.h"
#include "bench_report.h"
#include "catalogue/more_games_manager.h"
#include "catalogue/more_games_sever.h"
#include "catalogue/more_games_video.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/png_encoder.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/preferences.h"

namespace {

constexpr int kWarmFrames = 60;
constexpr int kFrames = 240;
constexpr int kRounds = 5;

struct FrameStats {
  double worstMs{0};
  double medianMs{0};
  double worstCpuMs{0};  // the frame thread's own time
  double medianCpuMs{0};
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <class T> T* Find() {
  for (auto& scene : sp::SceneManager::current()->scenes())
    for (auto& root : scene->roots())
      if (auto* t = root->template GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

bool g_expectSix = true;  // the sample catalogue; a long one shows only the icons near the view

// One screen run: warm up on a filled cache, then start a fresh catalogue loader, cold (everything
// comes from the server) or warm (all from the cache), and time the frames that follow.
FrameStats Round(const std::string& base, bool cold, int frames = kFrames) {
  sp::bench::ScratchDir dir("sp-catalogue-bench");
  sp::LaunchOptions o;
  o.headless = true;
  o.dataDir = dir.path();
  o.scene = "CatalogueCheck";
  o.catalogueUrl = base;
  o.assetsDir = SPRAYSHOP_ASSET_DIR;
  o.configFile = std::string(SPRAYSHOP_ASSET_DIR) + "/../config/deployment.json";
  std::string error;
  auto rt = sp::GameRuntime::Start(o, &error);
  if (!rt) return {};
  sp::Time::setDeterministic(false);  // completions whenever the network has them, as on a phone
  for (int i = 0; i < kWarmFrames * 40 && !sp::Preferences::instance().HasKey("updated"); ++i) rt->Step();
  for (int i = 0; i < kWarmFrames; ++i) rt->Step();

  if (cold) {
    auto& prefs = sp::Preferences::instance();
    prefs.SetString("loadedJsonTime", "");
    prefs.SetInt("updated", -1);
  }
  auto* strip = Find<sp::MoreGamesManager>();
  auto* tile = Find<sp::MoreGamesVideo>();
  sp::SceneObject::DestroyNow(&sp::MoreGamesSever::instance()->sceneObject());
  strip->sceneObject().SetActive(false);
  tile->sceneObject().SetActive(false);
  sp::SceneObject* loader = sp::SceneObject::Create("MoreGamesSever");
  loader->AddComponent<sp::MoreGamesSever>();
  strip->sceneObject().SetActive(true);
  tile->sceneObject().SetActive(true);

  std::vector<double> ms, cpu;
  for (int i = 0; i < frames; ++i) {
    const auto a = std::chrono::steady_clock::now();
    const double c = ThreadCpuMs();
    rt->Step();
    cpu.push_back(ThreadCpuMs() - c);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  if (strip->icons().empty() || (g_expectSix && strip->icons().size() != 6)) std::fprintf(stderr, "only %zu icons showed\n", strip->icons().size());
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  return {ms.back(), ms[ms.size() / 2], cpu.back(), cpu[cpu.size() / 2]};
}

std::string g_base, g_longBase;
std::vector<FrameStats> g_cold, g_warm, g_longCold, g_longWarm;

void BM_CatalogueScreen(benchmark::State& state) {
  for (auto _ : state)
    for (int r = 0; r < kRounds; ++r) {
      g_warm.push_back(Round(g_base, false));
      g_cold.push_back(Round(g_base, true));
    }
}
BENCHMARK(BM_CatalogueScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

// A server sending 10,000 games: the loader keeps 200, the strip builds only the icons near the
// view. Warm: the screen rebuilt from the cache, the long frame a switch into it costs.
void BM_LongCatalogueScreen(benchmark::State& state) {
  g_expectSix = false;
  for (auto _ : state)
    for (int r = 0; r < kRounds; ++r) {
      g_longWarm.push_back(Round(g_longBase, false, kFrames * 4));
      g_longCold.push_back(Round(g_longBase, true, kFrames * 4));
    }
  g_expectSix = true;
}
BENCHMARK(BM_LongCatalogueScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string LongCatalogue(int games) {
  std::string s = "{\"updated\":1,\"moreGamesList\":[";
  for (int i = 0; i < games; ++i)
    s += fmt::format("{}{{\"id\":\"com.bench.g{}\",\"imgURL\":\"imgs/g{}.png\",\"videoURL\":\"videos/g{}.mp4\"}}", i ? "," : "", i, i, i);
  return s + "]}";
}

std::string IconPng() {
  std::vector<uint8_t> rgba(size_t(128 * 128 * 4), 150);
  const auto png = sp::PngEncoder::Encode(rgba.data(), 128, 128, true);
  return std::string(png.begin(), png.end());
}

double Median(std::vector<FrameStats> v, double FrameStats::*field) {
  std::sort(v.begin(), v.end(), [field](auto& a, auto& b) { return a.*field < b.*field; });
  return v.empty() ? 0 : v[v.size() / 2].*field;
}

}  // namespace

int main(int argc, char** argv) {
  sp::Log::SetEcho(false);
  httplib::Server server;
  server.set_mount_point("/", std::string(SPRAYSHOP_ASSET_DIR) + "/catalogue");
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return 1;
  std::thread serving([&] { server.listen_after_bind(); });
  g_base = "http://127.0.0.1:" + std::to_string(port) + "/app/";

  httplib::Server longServer;
  const std::string longCatalogue = LongCatalogue(10000), icon = IconPng();
  longServer.Get("/app/jsons/.*", [&](const httplib::Request&, httplib::Response& res) { res.set_content(longCatalogue, "application/json"); });
  longServer.Get("/app/imgs/.*", [&](const httplib::Request&, httplib::Response& res) { res.set_content(icon, "image/png"); });
  longServer.Get("/app/videos/.*", [&](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(50000, 'v'), "video/mp4"); });
  const int longPort = longServer.bind_to_any_port("127.0.0.1");
  if (longPort <= 0) return 1;
  std::thread longServing([&] { longServer.listen_after_bind(); });
  g_longBase = "http://127.0.0.1:" + std::to_string(longPort) + "/app/";

  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::InOrder);
  server.stop();
  serving.join();
  longServer.stop();
  longServing.join();
  if (g_cold.empty() || g_warm.empty() || g_longCold.empty() || g_longWarm.empty()) return 1;
  sp::bench::Figure("catalogue_10000_download_worst_frame", Median(g_longCold, &FrameStats::worstMs), "ms", 2);  // goal: 50 ms
  sp::bench::Figure("catalogue_10000_from_cache_worst_frame", Median(g_longWarm, &FrameStats::worstMs), "ms", 2);  // goal: 250 ms

  const double coldWorst = Median(g_cold, &FrameStats::worstMs), warmWorst = Median(g_warm, &FrameStats::worstMs);
  sp::bench::Figure("catalogue_download_worst_frame", coldWorst, "ms", 2);
  sp::bench::Figure("catalogue_idle_worst_frame", warmWorst, "ms", 2);
  sp::bench::Figure("catalogue_download_worst_frame_excess", coldWorst - warmWorst, "ms", 2);  // goal: within 4 ms
  sp::bench::Figure("catalogue_download_median_frame", Median(g_cold, &FrameStats::medianMs), "ms", 2);
  sp::bench::Figure("catalogue_idle_median_frame", Median(g_warm, &FrameStats::medianMs), "ms", 2);
  const double coldCpu = Median(g_cold, &FrameStats::worstCpuMs), warmCpu = Median(g_warm, &FrameStats::worstCpuMs);
  sp::bench::Figure("catalogue_download_worst_frame_cpu", coldCpu, "ms", 2);
  sp::bench::Figure("catalogue_idle_worst_frame_cpu", warmCpu, "ms", 2);
  sp::bench::Figure("catalogue_download_worst_frame_cpu_excess", coldCpu - warmCpu, "ms", 2);
  sp::bench::Figure("catalogue_download_median_frame_cpu", Median(g_cold, &FrameStats::medianCpuMs), "ms", 2);
  sp::bench::Figure("catalogue_idle_median_frame_cpu", Median(g_warm, &FrameStats::medianCpuMs), "ms", 2);
  sp::bench::Ratio("catalogue_download_median_frame", Median(g_cold, &FrameStats::medianMs), Median(g_warm, &FrameStats::medianMs), 1.1);
  return 0;
}
