#pragma once
// What every benchmark program shares: running its benchmarks, keeping their medians, and the
// closing lines read without parsing tables:
//   RATIO <name> <ours/peer> goal <= <goal>
//   FIGURE <name> <value> <unit>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sp::bench {

// Median seconds of `fn` over `runs` repetitions of `iterations` calls each, per call.
inline double MedianSeconds(const std::function<void()>& fn, int iterations, int runs = 15) {
  std::vector<double> t;
  for (int r = 0; r < runs; ++r) {
    const auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) fn();
    const auto b = std::chrono::steady_clock::now();
    t.push_back(std::chrono::duration<double>(b - a).count() / iterations);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// Keeps the console table and remembers each benchmark's medians, in the benchmark's own unit,
// under "Function" or, for one with arguments, "Function/args". No colour: a colour table leaves an
// escape code in front of the first RATIO or FIGURE line.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        medians[name] = run.GetAdjustedRealTime();
        cpuMedians[name] = run.GetAdjustedCPUTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians{};     // wall clock
  std::map<std::string, double> cpuMedians{};  // the benchmark thread's own time
};

enum class Repetitions { InOrder, Interleaved };

// Runs the registered benchmarks into `reporter` (the library's own when null). Interleaved
// repetitions let drift in the machine's load hit every side of a comparison alike.
inline void RunBenchmarks(int argc, char** argv, Repetitions order, benchmark::BenchmarkReporter* reporter = nullptr) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (order == Repetitions::Interleaved) args.push_back(interleave.data());
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  if (reporter) benchmark::RunSpecifiedBenchmarks(reporter);
  else benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

// A fresh folder under the system's temporary one, removed with its contents at the end.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  bool ok() const { return !m_path.empty(); }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path{};
};

// The goal as a program writes it: 1.0, 0.2, 1.5, 0.25.
inline std::string GoalText(double goal) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", goal);
  std::string s = text;
  if (s.size() > 1 && s.back() == '0') s.pop_back();
  return s;
}

inline void Ratio(const char* name, double ours, double peer, double goal) {
  std::printf("RATIO %s %.3f goal <= %s\n", name, ours / peer, GoalText(goal).c_str());
}
inline void Figure(const char* name, double value, const char* unit, int decimals = 3) {
  std::printf("FIGURE %s %.*f %s\n", name, decimals, value, unit);
}

}  // namespace sp::bench
