// One coin write through Preferences against the same upsert on a bare SQLite connection set up
// the same way (WAL, synchronous=NORMAL, a statement prepared once).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace {

std::string g_dir{};

void PreferencesCoinWrite(benchmark::State& state) {
  sp::Preferences prefs;
  if (!prefs.Open(g_dir + "/ours")) {
    state.SkipWithError("cannot open the preferences store");
    return;
  }
  int n = 0;
  for (auto _ : state) prefs.SetInt("coin", ++n);
}

void BareSqliteCoinWrite(benchmark::State& state) {
  sqlite3* db = nullptr;
  std::string file = g_dir + "/bare.sqlite";
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db, "INSERT INTO preferences(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1,
                         SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const std::string key = "coin";
  int n = 0;
  for (auto _ : state) {
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, ++n);
    if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

BENCHMARK(PreferencesCoinWrite)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(25)->ReportAggregatesOnly(true);
BENCHMARK(BareSqliteCoinWrite)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(25)->ReportAggregatesOnly(true);

// Keeps the console table and remembers each benchmark's median per-write time.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(OO_Tabular) {}  // no colour: the RATIO and FIGURE lines stay free of escape codes
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians{};  // microseconds
};

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "sp-prefs-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  g_dir = pattern;
  sp::Log::SetEcho(false);  // each repetition reopens the store; its info line is noise here
  std::filesystem::create_directory(g_dir + "/ours");

  // Interleaved repetitions so drift in the machine's disk cache hits both sides alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.push_back(interleave.data());
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);

  double ours = reporter.medians["PreferencesCoinWrite"], bare = reporter.medians["BareSqliteCoinWrite"];
  if (ours <= 0 || bare <= 0) return 1;
  std::printf("RATIO preferences_coin_write %.3f goal <= 1.2\n", ours / bare);
  std::printf("FIGURE preferences_coin_write %.2f us\n", ours);
  return 0;
}
