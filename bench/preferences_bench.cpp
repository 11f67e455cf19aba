// One coin write through Preferences against the same upsert on a bare SQLite connection set up
// the same way (WAL, synchronous=NORMAL, a statement prepared once). Then a frame's store calls
// while another process holds the store's lock for 10 s: the slowest call, and the coins saved
// once it lets go.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_report.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace {

// Set in main before the benchmarks start. The two stores use different names under it, so they do
// not share a database.
std::string g_dir{};

void PreferencesCoinWrite(benchmark::State& state) {
  sp::Preferences prefs;
  if (!prefs.Open(g_dir + "/ours")) {
    state.SkipWithError("cannot open the preferences store");
    return;
  }
  // Opening stays outside the timed loop, and the counter gives each write a new value: 1, 2, 3
  // and so on.
  int n = 0;
  for (auto _ : state) prefs.SetInt("coin", ++n);
}

void BareSqliteCoinWrite(benchmark::State& state) {
  sqlite3* db = nullptr;
  std::string file = g_dir + "/bare.sqlite";
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // This has to come before the prepare, which fails if the table does not exist yet.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  // The first write inserts the row and later ones update it, so the table stays at one row
  // however long the loop runs.
  if (sqlite3_prepare_v3(db, "INSERT INTO preferences(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1,
                         SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is read before the close.
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const std::string key = "coin";
  int n = 0;
  for (auto _ : state) {
    // SQLITE_STATIC means SQLite keeps the pointer without copying the text, so `key` must outlive
    // the loop.
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, ++n);
    // No transaction is open, so each step commits on its own.
    if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    // A statement that has been stepped must be reset before it can be bound again.
    sqlite3_reset(st);
  }
  // sqlite3_close refuses to close while a statement is still open, so the finalize comes first.
  sqlite3_finalize(st);
  sqlite3_close(db);
}

BENCHMARK(PreferencesCoinWrite)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(25)->ReportAggregatesOnly(true);
BENCHMARK(BareSqliteCoinWrite)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(25)->ReportAggregatesOnly(true);

// A frame's worth of store traffic each iteration: a recorded flag, a coin credit committed in
// order, and the reads a HUD makes. Returns the slowest iteration in milliseconds.
double WorstFrameWhileLocked(const std::string& dir, double lockSeconds, int* savedCoins, int* expectedCoins) {
  std::filesystem::create_directory(dir);
  const std::string file = dir + "/preferences.sqlite";
  {
    sp::Preferences prefs;
    if (!prefs.Open(dir)) return -1;
    prefs.SetInt("coin", 0);
  }
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    (void)!write(ready[1], "x", 1);
    usleep(useconds_t(lockSeconds * 1e6));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    _exit(0);
  }
  char c = 0;
  (void)!read(ready[0], &c, 1);
  close(ready[0]);
  close(ready[1]);
  sp::Preferences prefs;
  prefs.Open(dir);
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(lockSeconds + 1);
  double worst = 0;
  int coins = 0;
  for (int frame = 0; Clock::now() < end; ++frame) {
    const auto t0 = Clock::now();
    prefs.SetInt("video_" + std::to_string(frame % 500), 1);
    coins = prefs.GetInt("coin") + 3;
    prefs.Commit({{"coin", coins}});
    prefs.GetInt("AudioManager_musicMute");
    worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    usleep(2000);  // the rest of the frame
  }
  waitpid(child, nullptr, 0);
  prefs.Flush(30);
  prefs.Close();
  sp::Preferences check;
  check.Open(dir);
  *savedCoins = check.GetInt("coin");
  *expectedCoins = coins;
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  const sp::bench::ScratchDir dir("sp-prefs-bench");
  if (!dir.ok()) return 1;
  g_dir = dir.path();
  sp::Log::SetEcho(false);  // each repetition reopens the store; its info line is noise here
  std::filesystem::create_directory(g_dir + "/ours");

  sp::bench::MedianReporter reporter;
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::Interleaved, &reporter);

  double ours = reporter.medians["PreferencesCoinWrite"], bare = reporter.medians["BareSqliteCoinWrite"];  // microseconds
  if (ours <= 0 || bare <= 0) return 1;
  sp::bench::Ratio("preferences_coin_write", ours, bare, 1.2);
  sp::bench::Figure("preferences_coin_write", ours, "us", 2);

  int saved = 0, expected = 0;
  const double worst = WorstFrameWhileLocked(g_dir + "/locked", 10, &saved, &expected);
  sp::bench::Figure("preferences_worst_frame_while_locked", worst, "ms", 2);
  sp::bench::Figure("preferences_coins_lost_while_locked", double(expected - saved), "coins", 0);
  return 0;
}
