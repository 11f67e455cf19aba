// The real binary killed with SIGKILL while a reward's coins fly, on the completed screen and in
// the reward coin dialog: just after the reward, mid-flight and as they land. The next start shows
// the balance with the reward in it, and pays it no second time.
#include <gtest/gtest.h>

#include "common/game_process.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <thread>
#include <vector>

#include "common/files.h"
#include "common/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using sp::test::ExitCode;
using sp::test::Launch;
using sp::test::ReadFile;

const std::string kRun = "--headless --window 540x960 --seed 69 --fixed-step 0.1 --now 2026-12-23T10:00:00Z";

int StoredCoin(const std::string& data) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2((data + "/preferences.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key='coin'", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

// The text of one entry of a UI map, as the map writes it.
std::string MapText(const std::string& map, const std::string& path) {
  const size_t entry = map.find("\"path\": \"" + path + "\"");
  if (entry == std::string::npos) return "(not in the map)";
  const std::string key = "\"text\": \"";
  const size_t at = map.find(key, entry);
  if (at == std::string::npos) return "(no text)";
  const size_t from = at + key.size();
  return map.substr(from, map.find('"', from) - from);
}

struct Flight {
  const char* name;
  const char* script;       // under tests/e2e
  const char* paidLine;     // logged in the frame the reward arrives
  int balance;              // after the reward
  std::vector<int> moments; // frames: just after the reward, mid-flight, landing
};

class RewardKill : public ::testing::TestWithParam<Flight> {
 protected:
  sp::test::TempDir tmp{};
  std::string dir{tmp.path()};
};

// The kills run side by side: each run has its own data directory and its own signal file.
TEST_P(RewardKill, ARestartShowsTheRewardOnceWhereverTheKillFell) {
  const Flight& flight = GetParam();
  const std::string script = std::string(SPRAYSHOP_SOURCE_DIR) + "/tests/e2e/" + flight.script;
  std::vector<pid_t> pids;
  for (int at : flight.moments) {
    const std::string data = fmt::format("{}/d{}", dir, at);
    pids.push_back(Launch(fmt::format("{} --data-dir {} --replay {} --ui-map-at {}:{}/at{}.json", kRun, data, script, at, dir, at), fmt::format("{}/k{}.out", dir, at)));
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    const int at = flight.moments[i];
    const std::string signal = fmt::format("{}/at{}.json", dir, at);
    int status = 0;
    bool ended = false;
    for (int n = 0; n < 1'200'000 && !ended && !fs::exists(signal); ++n) {
      ended = waitpid(pids[i], &status, WNOHANG) == pids[i];
      if (!ended) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    if (!ended) {
      kill(pids[i], SIGKILL);
      waitpid(pids[i], &status, 0);
    }
    const std::string data = fmt::format("{}/d{}", dir, at);
    ASSERT_TRUE(WIFSIGNALED(status)) << "frame " << at << ": the run ended before the kill:\n" << ReadFile(fmt::format("{}/k{}.out", dir, at));
    ASSERT_NE(ReadFile(data + "/log.txt").find(flight.paidLine), std::string::npos) << "frame " << at << " is after the reward\n" << ReadFile(data + "/log.txt");
    EXPECT_EQ(StoredCoin(data), flight.balance) << "killed at frame " << at;
  }

  pids.clear();
  for (int at : flight.moments) {
    const std::string data = fmt::format("{}/d{}", dir, at);
    fs::remove(data + "/log.txt");
    pids.push_back(Launch(fmt::format("{} --data-dir {} --frames 40 --ui-map-at 35:{}/title{}.json", kRun, data, dir, at), fmt::format("{}/r{}.out", dir, at)));
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    const int at = flight.moments[i];
    const std::string data = fmt::format("{}/d{}", dir, at);
    ASSERT_EQ(ExitCode(pids[i]), 0) << ReadFile(fmt::format("{}/r{}.out", dir, at));
    EXPECT_EQ(StoredCoin(data), flight.balance) << "no second credit after the kill at frame " << at;
    EXPECT_EQ(ReadFile(data + "/log.txt").find("paid:"), std::string::npos) << ReadFile(data + "/log.txt");
    const std::string title = ReadFile(fmt::format("{}/title{}.json", dir, at));
    EXPECT_EQ(MapText(title, "UI/Title/CoinCounter/Amount"), std::to_string(flight.balance)) << "the title's counter after the kill at frame " << at;
  }
}

// Moments found by running the scripts with a UI map on every frame: the reward arrives right after
// the video's close, and the counter starts counting as the last coin lands.
INSTANTIATE_TEST_SUITE_P(
    Flights, RewardKill,
    ::testing::Values(Flight{"multiplier", "reward_multiplier_flight.txt", "Rewarded multiplier paid: 240 coins, balance 320", 320, {276, 285, 296}},
                      Flight{"reward_coin", "reward_coin_flight.txt", "Reward coins paid: 300 coins, balance 300", 300, {248, 257, 267}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
