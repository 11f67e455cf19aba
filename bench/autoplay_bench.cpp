// The whole demo visit as a low-end phone would run it: the release game as a child process on two
// of the cores this program may use (`--headless --draw-all --autoplay --stats`, a fresh data folder
// each run, 3 runs), and the first title frame of 10 plain starts. Prints the medians and the load.
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench_report.h"

namespace {

// Each child process leaves a JSON stats file in its own scratch folder, and main reads it back
// before that folder goes. The children run one after another on the same cores, so they don't
// compete with each other. Per-run values are printed as they come, then reduced to medians for
// the closing FIGURE and RATIO lines.
constexpr int kRuns = 3;
constexpr int kStarts = 10;
// The names of two closing lines spell this limit out as 16_7ms, so a new value needs new names
// there too.
constexpr double kFrameBudgetMs = 16.7;

// The last two cores this process may run on (one when it has only one).
std::vector<int> TwoCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cores.push_back(c);
  // With cores 0 to 7 allowed, 6 and 7 remain. A list of one or two is left as it is.
  if (cores.size() > 2) cores.erase(cores.begin(), cores.end() - 2);
  return cores;
}

struct Child {
  // Stays -1 when the fork or the wait fails, and is also -1 when a signal ended the child.
  int exitCode{-1};
  double peakResidentMb{0};
};

// Runs the game with `args` on `cores`, its output to `log`.
Child RunGame(const std::vector<std::string>& args, const std::vector<int>& cores, const std::string& log) {
  std::fflush(stdout);  // or the child writes what is buffered a second time
  const pid_t pid = fork();
  if (pid == 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    // Set before execv because the affinity mask survives it, so the game starts already confined
    // to these cores.
    sched_setaffinity(0, sizeof set, &set);
    if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(SPRAYSHOP_GAME_EXE)};
    // These pointers borrow from `args`, which outlives the execv call; the list has to end with a
    // null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SPRAYSHOP_GAME_EXE, argv.data());
    // Reached only when execv fails. 127 tells that apart from 126, a log that could not be
    // opened, and _exit skips the exit handlers copied from the parent.
    _exit(127);
  }
  Child child;
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, so an earlier run's peak can't leak into this one.
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives ru_maxrss in kilobytes: 204800 becomes 200 MB.
    child.peakResidentMb = double(usage.ru_maxrss) / 1024;
  }
  return child;
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad JSON yields a discarded value. A file that can't be read gives empty
  // text and ends the same way, so callers check is_discarded().
  return nlohmann::json::parse(text.str(), nullptr, false);
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  // For an even count this is the upper of the two middle values: ten starts give index 5, the
  // sixth smallest.
  return v[v.size() / 2];
}

void PrintLoad(const char* when) {
  double load[3]{0, 0, 0};
  if (getloadavg(load, 3) == 3) std::printf("Machine load %s: %.2f %.2f %.2f (1, 5, 15 min)\n", when, load[0], load[1], load[2]);
}

}  // namespace

int main() {
  const std::vector<int> cores = TwoCores();
  std::string coreText;
  for (int c : cores) coreText += (coreText.empty() ? "" : ",") + std::to_string(c);
  std::printf("Game: %s on cores %s\n", SPRAYSHOP_GAME_EXE, coreText.c_str());
  PrintLoad("before");

  std::vector<double> overShare, workshopMedian, peakResident, peakTexture;
  for (int run = 0; run < kRuns; ++run) {
    sp::bench::ScratchDir dir("autoplay-bench");
    const std::string stats = dir.path() + "/stats.json";
    const Child c = RunGame({"--headless", "--draw-all", "--autoplay", "--data-dir", dir.path() + "/data", "--stats", stats}, cores,
                            dir.path() + "/out.txt");
    const nlohmann::json j = ReadJson(stats);
    // One failed visit ends the program before any FIGURE or RATIO line is printed.
    if (c.exitCode != 0 || j.is_discarded()) {
      std::printf("Run %d failed (exit code %d); its log is lost with its folder. Run the game by hand to see why.\n", run + 1, c.exitCode);
      return 1;
    }
    int outside = 0, over = 0;
    std::vector<double> workshop;
    for (const auto& f : j["frames"]) {
      // Frames during a scene switch count neither towards the share over budget nor towards the
      // workshop median.
      if (f["switching"].get<bool>()) continue;
      const double ms = f["wallMs"].get<double>();
      ++outside;
      if (ms > kFrameBudgetMs) ++over;
      if (f["scene"] == "Level1") workshop.push_back(ms);
    }
    // 30 slow frames out of 1200 give 2.5; a run with no counted frames gives 0 instead of
    // dividing by zero.
    overShare.push_back(outside ? 100.0 * over / outside : 0);
    workshopMedian.push_back(Median(workshop));
    peakResident.push_back(c.peakResidentMb);
    peakTexture.push_back(j.value("peakTextureMb", -1.0));
    std::printf("Run %d: %d frames outside switches, %.1f %% over %.1f ms, workshop median %.2f ms, peak resident %.1f MB, textures %.1f MB\n",
                run + 1, outside, overShare.back(), kFrameBudgetMs, workshopMedian.back(), peakResident.back(), peakTexture.back());
    std::fflush(stdout);
  }

  std::vector<double> firstTitle;
  for (int start = 0; start < kStarts; ++start) {
    sp::bench::ScratchDir dir("autoplay-bench-start");
    const std::string stats = dir.path() + "/stats.json";
    // Drawn, as a player sees it: without --draw-all a headless start would skip drawing it.
    const Child c = RunGame({"--headless", "--draw-all", "--frames", "30", "--data-dir", dir.path() + "/data", "--stats", stats}, cores, dir.path() + "/out.txt");
    const nlohmann::json j = ReadJson(stats);
    // Unlike a failed visit, a failed start is just left out, and the median is taken over the
    // rest.
    if (c.exitCode == 0 && !j.is_discarded()) firstTitle.push_back(j.value("firstTitleFrameMs", -1.0));
  }
  PrintLoad("after");

  // Each median is taken on its own, so the four values may come from different runs.
  const double share = Median(overShare), workshop = Median(workshopMedian), resident = Median(peakResident), textures = Median(peakTexture);
  const double title = Median(firstTitle);
  sp::bench::Figure("autoplay_frames_over_16_7ms_outside_switches", share, "%", 1);
  sp::bench::Figure("autoplay_workshop_median_frame", workshop, "ms", 2);
  sp::bench::Figure("autoplay_peak_resident", resident, "MB", 1);
  sp::bench::Figure("autoplay_peak_texture", textures, "MB", 1);
  sp::bench::Figure("first_title_frame_median", title, "ms", 1);
  sp::bench::Figure("cores_used", double(cores.size()), "cores", 0);
  // Dividing by the limit makes 1 the goal for all five: a share of 2.5 % against 5 prints 0.500.
  sp::bench::Ratio("autoplay_frames_over_16_7ms_share_over_5pct", share, 5, 1);
  sp::bench::Ratio("autoplay_workshop_median_frame_over_10ms", workshop, 10, 1);
  sp::bench::Ratio("autoplay_peak_resident_over_200mb", resident, 200, 1);
  sp::bench::Ratio("autoplay_peak_texture_over_48mb", textures, 48, 1);
  sp::bench::Ratio("first_title_frame_over_200ms", title, 200, 1);
  // A missed goal shows only in the RATIO lines; the exit code stays 0.
  return 0;
}
