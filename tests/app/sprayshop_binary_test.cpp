// The binary as a newcomer runs it.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Outcome {
  int exitCode{-1};
  std::string output;
};

// Runs the game through the shell, with stderr folded into the output so that error texts can be
// searched too. The output is read to its end before pclose, or a full pipe could hold up the
// child. The exit code is -1 if the shell cannot be started or does not exit normally.
Outcome Sprayshop(const std::string& args) {
  const std::string cmd = std::string(SPRAYSHOP_GAME_EXE) + " " + args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Returns the first column of the first row, or -999 when the database cannot be opened, the
// statement fails or no row comes back, so a missing key cannot pass for 0. Opening without the
// create flag keeps a missing database from being made here.
int QueryInt(const std::string& db, const std::string& sql) {
  sqlite3* h = nullptr;
  int value = -999;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return value;
}

struct Binary : ::testing::Test {
  // Nothing in the fixture creates this folder, so the first run of a test starts without stored
  // data.
  std::string dir = (std::filesystem::temp_directory_path() / ("sprayshop-bin-" + std::to_string(getpid()))).string();
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Db() const { return dir + "/preferences.sqlite"; }
};

TEST_F(Binary, HeadlessRunWritesTheDefaultsAndKeepsCoinsAcrossRuns) {
  Outcome first = Sprayshop("--headless --data-dir " + dir + " --frames 60 --fixed-step 0.02");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("Scene \"UI\" loaded"), std::string::npos) << first.output;
  EXPECT_EQ(QueryInt(Db(), "SELECT value FROM preferences WHERE key='coin'"), 0);
  EXPECT_EQ(QueryInt(Db(), "SELECT count(*) FROM preferences WHERE key LIKE 'colorItem0_%' AND value=1"), 14);
  EXPECT_EQ(QueryInt(Db(), "SELECT count(*) FROM preferences WHERE key='colorItem0_0_7'"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir + "/log.txt"));

  // RETURNING makes the update yield a row, so QueryInt can both write 500 and confirm it. The
  // second run would bring back 0 if it wrote the defaults over stored values.
  EXPECT_EQ(QueryInt(Db(), "UPDATE preferences SET value=500 WHERE key='coin' RETURNING value"), 500);
  Outcome second = Sprayshop("--headless --data-dir " + dir + " --frames 10 --fixed-step 0.02");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(QueryInt(Db(), "SELECT value FROM preferences WHERE key='coin'"), 500);
}

TEST_F(Binary, UnwritableDataDirectoryExitsWithOne) {
  // /proc takes no new folders, even from root, so the start fails whoever runs the test.
  Outcome r = Sprayshop("--headless --data-dir /proc/sprayshop-nope --frames 5");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("cannot start"), std::string::npos) << r.output;
}

TEST_F(Binary, BadOptionsAreNamed) {
  struct Case {
    const char* args;
    const char* says;
  };
  for (const Case c : {Case{"--frames lots", "--frames"}, Case{"--lang fr", "--lang"}, Case{"--fixed-step 0", "--fixed-step"},
                       Case{"--bogus", "unknown option --bogus"}, Case{"--ads-fill 1.5", "--ads-fill"}, Case{"--ads-fill x", "--ads-fill"},
                       Case{"--ads-latency -1", "--ads-latency"}, Case{"--consent-region us", "--consent-region"}}) {
    Outcome r = Sprayshop(c.args);
    // Exit code 2 marks bad options, apart from the 1 given when the start itself fails.
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
  }
  Outcome help = Sprayshop("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* o : {"--headless", "--data-dir", "--config", "--frames", "--fixed-step", "--lang", "--ads-latency", "--ads-fill",
                        "--consent-region", "--update-available"})
    EXPECT_NE(help.output.find(o), std::string::npos) << o;
}

}  // namespace
