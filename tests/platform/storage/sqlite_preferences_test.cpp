/*
 * Forks a child that saves preferences in a tight loop, kills it with SIGKILL after 300 reported
 * writes, then checks that the SQLite file is intact and holds each reported value. A pipe links
 * the two processes: the child sends an index only after both SetInt calls for it have returned,
 * so an index the parent reads stands for a finished write. The parent reaps the child before it
 * opens the database, so no writer is left by then.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace sp {
namespace {

// Gathers short reads until four bytes are in. On end of file or an error it returns false, and
// *value may then be partly overwritten.
bool ReadInt(int fd, int32_t* value) {
  size_t got = 0;
  auto* out = reinterpret_cast<char*>(value);
  while (got < sizeof *value) {
    ssize_t n = read(fd, out + got, sizeof *value - got);
    if (n <= 0) return false;
    got += size_t(n);
  }
  return true;
}

// The child writes until it is killed; every write it reported as returned must be in the file.
TEST(PreferencesCrash, SigkillMidBurstKeepsEveryReturnedWrite) {
  test::TempDir dir;
  test::LogCapture log;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    Preferences prefs;
    if (!prefs.Open(dir.path())) _exit(2);
    for (int32_t i = 0; i < 10'000'000; ++i) {
      prefs.SetInt("burst" + std::to_string(i), i);
      prefs.SetInt("coin", i);
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(0);
  }
  // While the parent held its own write end open, the draining loop after the kill would never see
  // end of file and would hang.
  close(pipeFds[1]);
  std::vector<int32_t> reported;
  int32_t value = 0;
  while (reported.size() < 300 && ReadInt(pipeFds[0], &value)) reported.push_back(value);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before the kill, status " << status;
  while (ReadInt(pipeFds[0], &value)) reported.push_back(value);  // reports already in the pipe count too
  close(pipeFds[0]);
  ASSERT_GE(reported.size(), 300u);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "preferences.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  sqlite3_finalize(st);
  sqlite3_close(db);

  Log::ClearLines();
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(dir.path()));
  EXPECT_FALSE(Log::Contains("damaged"));
  for (int32_t i : reported) ASSERT_EQ(prefs.GetInt("burst" + std::to_string(i), -1), i) << "lost the returned write " << i;
  // The kill can land after SetInt but before the report, so the stored coin may be ahead of the
  // last reported index.
  EXPECT_GE(prefs.GetInt("coin", -1), reported.back());
}

}  // namespace
}  // namespace sp
