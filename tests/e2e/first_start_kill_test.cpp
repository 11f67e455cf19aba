// A first start killed at each of its writes to the preferences store: the binary runs under
// strace, which sends SIGKILL as the process enters its Nth write (pwrite64) to the store's files,
// so the store holds exactly the writes before it. Whatever the moment, the store has either no
// balance (and the next start writes every default) or the balance with all of character 0's
// starter items.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "platform/storage/preferences.h"

namespace sp {
namespace {

constexpr const char* kStrace = "/usr/bin/strace";

std::vector<std::string> DefaultKeys() {
  std::vector<std::string> keys{"coin", "starterItems0"};
  for (int type = 0; type < 2; ++type)
    for (int i = 0; i <= 6; ++i) keys.push_back(fmt::format("colorItem0_{}_{}", type, i));
  for (int type = 0; type < 3; ++type)
    for (int i = 0; i < 2; ++i) keys.push_back(fmt::format("decorationItem0_{}_{}", type, i));
  keys.push_back("goods0_0");
  keys.push_back("goods0_1");
  return keys;
}

// The wait status of `command`, run by the shell as the binary's tests run it.
int Shell(const std::string& command, const std::string& output) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The leak checker stops the world with ptrace, which strace already holds.
    const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" exec " + command + " > " + output + " 2>&1";
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::string FirstStart(const std::string& dataDir) {
  return fmt::format("{} --headless --data-dir {} --frames 1", SPRAYSHOP_GAME_EXE, dataDir);
}

// strace watching only the store's writes; `killAt` > 0 kills the game as it enters that one.
std::string Traced(const std::string& dataDir, const std::string& trace, int killAt) {
  const std::string store = dataDir + "/preferences.sqlite";
  std::string inject = killAt > 0 ? fmt::format(" -e inject=pwrite64:signal=KILL:when={}", killAt) : "";
  return fmt::format("{} -f -qq -o {} -P {} -P {}-wal -P {}-shm -e trace=pwrite64{} {}", kStrace, trace, store, store, store, inject,
                     FirstStart(dataDir));
}

int WritesIn(const std::string& trace) {
  const std::string text = test::ReadFile(trace);
  int n = 0;
  for (size_t at = text.find("pwrite64("); at != std::string::npos; at = text.find("pwrite64(", at + 1)) ++n;
  return n;
}

// How many of the defaults the store holds: each key is counted when it holds its first-start value.
int DefaultsIn(const std::string& dataDir) {
  Preferences store;
  if (!store.Open(dataDir)) return -1;
  int held = 0;
  for (const std::string& key : DefaultKeys()) held += store.HasKey(key) && store.GetInt(key, -1) == (key == "coin" ? 0 : 1);
  return held;
}

TEST(FirstStartSigkillMoments, EveryWriteLeavesAllTheDefaultsOrNone) {
  ASSERT_TRUE(std::filesystem::exists(kStrace)) << "this test needs strace (packages.txt)";
  test::LogCapture log;
  test::TempDir tmp;
  const int all = int(DefaultKeys().size());

  const std::string ref = tmp / "reference";
  const int status = Shell(Traced(ref, ref + ".trace", 0), ref + ".out");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::ReadFile(ref + ".out");
  const int writes = WritesIn(ref + ".trace");
  ASSERT_GT(writes, 0) << "strace saw no write to the store: " << test::ReadFile(ref + ".out");
  ASSERT_EQ(DefaultsIn(ref), all);

  int none = 0, complete = 0;
  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE(fmt::format("killed at write {} of {}", n, writes));
    const std::string d = tmp / fmt::format("kill{}", n);
    const int killed = Shell(Traced(d, d + ".trace", n), d + ".out");
    ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << test::ReadFile(d + ".out");

    const int held = DefaultsIn(d);
    Preferences store;
    ASSERT_TRUE(store.Open(d));
    const bool hasCoin = store.HasKey("coin");
    store.Close();
    EXPECT_EQ(held, hasCoin ? all : 0) << "partial defaults: " << held << " of " << all;
    (hasCoin ? complete : none) += 1;
    std::printf("SIGKILL at store write %d of %d: %s\n", n, writes, hasCoin ? "all defaults" : "no defaults");

    const int again = Shell(FirstStart(d), d + "-restart.out");
    ASSERT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0) << test::ReadFile(d + "-restart.out");
    EXPECT_EQ(DefaultsIn(d), all) << "the next start completes the defaults";
  }
  EXPECT_GT(none, 0) << "no kill came before the defaults";
  EXPECT_GT(complete, 0) << "no kill came after the defaults";
}

}  // namespace
}  // namespace sp
