/*
 * Checks the Preferences store, a key and value table in an SQLite file, from two sides: through
 * its own calls and through a raw SQLite connection that shows what the file holds. The cases
 * cover round trips and value types, files that are damaged or foreign, places where no store can
 * be made, and a lock held by another connection. In the last two, values recorded one by one or
 * through Commit can be read back at once while the file lags behind; Flush waits for them to be
 * saved, and Committed tells whether one particular commit has been.
 */
#include "platform/storage/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/core/log.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// A plain SQLite connection, to see the file as another program would.
class RawDb {
 public:
  // No busy timeout is set, so a statement that meets another connection's lock fails at once
  // instead of waiting.
  explicit RawDb(const std::string& file) { sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr); }
  ~RawDb() { sqlite3_close_v2(m_db); }
  // A copy would close the same handle a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  bool Exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // Gives the first column of the first row as text, so a count of 8 comes back as "8". "<no row>"
  // stands for a failed statement as well as an empty result, and "<null>" for an SQL NULL.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<no row>";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      // The text belongs to the statement and must be copied before sqlite3_finalize frees it.
      out = t ? reinterpret_cast<const char*>(t) : "<null>";
    }
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3* m_db{nullptr};
};

using sp::test::ReadFile;
using sp::test::WriteFile;

// Finds the stores that were set aside. The -wal and -shm companions are skipped so that one
// damaged store counts once. The order is that of the directory and is not specified.
std::vector<std::string> DamagedCopies(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("preferences.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) found.push_back(entry.path().string());
  }
  return found;
}

class PreferencesTest : public test::QuietLogTest {
 protected:
  std::string File() const { return m_dir / "preferences.sqlite"; }

  test::TempDir m_dir;
  // Declared after m_dir and so destroyed before it, which means the store never outlives its
  // directory object.
  Preferences m_prefs;
};

TEST_F(PreferencesTest, ValuesSurviveCloseAndOpen) {
  // The quote would end a literal pasted into a statement. Used as both key and value, the string
  // comes back whole only if it is passed as data.
  const std::string injection = "x'); DROP TABLE preferences; --";
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  m_prefs.SetInt("coin", 30);
  m_prefs.SetInt("coin", 455);  // overwrites, no second row
  m_prefs.SetInt("neckDecorationIndex0", -1);
  m_prefs.SetInt("min", INT_MIN);
  m_prefs.SetInt("max", INT_MAX);
  m_prefs.SetString("loadedJsonTime", "2024-05-01 10:20:30Z");
  m_prefs.SetString("empty", "");
  m_prefs.SetString("chinese", "喷漆店");
  m_prefs.SetString(injection, injection);
  m_prefs.Close();
  EXPECT_FALSE(fs::exists(File() + "-wal"));  // closing folds the log back into the file

  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  EXPECT_EQ(m_prefs.GetInt("coin"), 455);
  EXPECT_EQ(m_prefs.GetInt("neckDecorationIndex0", 7), -1);
  EXPECT_EQ(m_prefs.GetInt("min"), INT_MIN);
  EXPECT_EQ(m_prefs.GetInt("max"), INT_MAX);
  EXPECT_EQ(m_prefs.GetString("loadedJsonTime"), "2024-05-01 10:20:30Z");
  // A stored empty string is a value: the key exists, and the caller's default must not replace
  // it.
  EXPECT_TRUE(m_prefs.HasKey("empty"));
  EXPECT_EQ(m_prefs.GetString("empty", "default"), "");
  EXPECT_EQ(m_prefs.GetString("chinese"), "喷漆店");
  EXPECT_EQ(m_prefs.GetString(injection), injection);
  m_prefs.Close();
  // Eight keys were written: coin, neckDecorationIndex0, min, max, loadedJsonTime, empty, chinese
  // and the injection string. The second write to coin adds no row.
  EXPECT_EQ(RawDb(File()).Text("SELECT count(*) FROM preferences"), "8");
  EXPECT_FALSE(Log::Contains("damaged"));
}

TEST_F(PreferencesTest, MissingKeysReadTheCallersDefault) {
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  // Opening may log lines of its own; clearing them leaves only what the lookups below say.
  Log::ClearLines();
  EXPECT_FALSE(m_prefs.HasKey("coin"));
  EXPECT_EQ(m_prefs.GetInt("coin"), 0);
  EXPECT_EQ(m_prefs.GetInt("updated", -1), -1);
  EXPECT_EQ(m_prefs.GetInt("rate", 1), 1);
  EXPECT_EQ(m_prefs.GetString("loadedJsonTime"), "");
  EXPECT_EQ(m_prefs.GetString("name", "fallback"), "fallback");
  EXPECT_TRUE(Log::Lines().empty());  // a missing key is normal, not worth a warning
}

TEST_F(PreferencesTest, ValuesKeepTheirSqlTypeInTheFreshTable) {
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  m_prefs.SetInt("coin", 12);
  m_prefs.SetString("text", "12");
  m_prefs.Close();
  RawDb raw(File());
  // SQLite keeps the CREATE statement as text, so this pins the schema word for word. The value
  // column has no declared type, which is why the number 12 and the text "12" stay different; an
  // INTEGER column would turn the text into a number.
  EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE type = 'table'"),
            "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "1");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM preferences WHERE key = 'coin'"), "integer");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM preferences WHERE key = 'text'"), "text");
  // WAL mode is recorded in the database file, so a new connection reports it too.
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

TEST_F(PreferencesTest, ReadingTheOtherTypeGivesTheDefaultAndWarns) {
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  m_prefs.SetString("coin", "12");
  m_prefs.SetInt("loadedJsonTime", 5);
  EXPECT_TRUE(m_prefs.HasKey("coin"));
  // The text "12" is not converted, although it looks like a number; the caller's 7 comes back.
  EXPECT_EQ(m_prefs.GetInt("coin", 7), 7);
  EXPECT_TRUE(Log::Contains("Preference 'coin' holds text, not an integer"));
  EXPECT_EQ(m_prefs.GetString("loadedJsonTime", "none"), "none");
  EXPECT_TRUE(Log::Contains("Preference 'loadedJsonTime' holds an integer, not text"));
  m_prefs.SetInt("coin", 3);  // a write of the other type replaces the value
  EXPECT_EQ(m_prefs.GetInt("coin"), 3);
}

TEST_F(PreferencesTest, ForeignValuesOutsideIntOrTextReadTheDefault) {
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  m_prefs.Close();
  {
    // The block closes this connection before the store opens again. The rows fit the table, so
    // the file is not damaged; only the values are unusable: 9000000000 is above INT_MAX,
    // 2147483647, 1.5 is no integer and the blob is no text.
    RawDb raw(File());
    ASSERT_TRUE(raw.Exec("INSERT INTO preferences VALUES('big', 9000000000), ('real', 1.5), ('blob', x'00ff')"));
  }
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  EXPECT_EQ(m_prefs.GetInt("big", -2), -2);
  EXPECT_EQ(m_prefs.GetInt("real", -2), -2);
  EXPECT_EQ(m_prefs.GetString("blob", "d"), "d");
  EXPECT_TRUE(Log::Contains("beyond a 32-bit integer"));
  EXPECT_TRUE(Log::Contains("holds a real number"));
}

// One way to spoil a store: damage receives the path and writes the file there before Preferences
// first opens it. The name becomes the end of the test's name.
struct DamageCase {
  const char* name{""};
  std::function<void(const std::string& file)> damage{};
};

// gtest finds this by argument-dependent lookup and prints the name in its messages; without it
// the parameter would show as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Builds a store with the right schema and then breaks pages behind it, so the damage does not
// show in the header or the table definition.
void MakeCorruptStore(const std::string& file) {
  {
    RawDb raw(file);
    // The page size has to be set before the first table is created, because it is fixed once the
    // database has content.
    raw.Exec("PRAGMA page_size=1024; CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    raw.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
             "INSERT INTO preferences SELECT 'colorItem0_0_' || i, i FROM n");
  }
  std::string bytes = ReadFile(file);
  // With 1024-byte pages, offsets 2048 to 4095 are the third and fourth page; the header and the
  // schema on the first page stay intact. The low byte of 0xA5 ^ i is what lands in the file: 0xA5
  // at 2048, 0xA4 at 2049.
  for (size_t i = 2048; i < 4096 && i < bytes.size(); ++i) bytes[i] = char(0xA5 ^ i);
  WriteFile(file, bytes);
}

class PreferencesDamageTest : public PreferencesTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PreferencesDamageTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
  GetParam().damage(File());
  // Taken before Open, which moves the file away, so the copy can be compared byte for byte.
  const std::string original = ReadFile(File());

  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  EXPECT_TRUE(Log::Contains("Preferences store " + File() + " is damaged"));
  EXPECT_FALSE(m_prefs.HasKey("coin"));
  EXPECT_EQ(m_prefs.GetInt("rate", 1), 1);

  std::vector<std::string> copies = DamagedCopies(m_dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(copies[0]), original);
  EXPECT_TRUE(Log::Contains(copies[0]));

  m_prefs.SetInt("coin", 200);
  m_prefs.Close();
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  EXPECT_EQ(m_prefs.GetInt("coin"), 200);
  // Still one copy: the fresh store is sound, so opening it again must not set it aside as well.
  EXPECT_EQ(DamagedCopies(m_dir.path()).size(), 1u);
}

// The garbage cases are not SQLite files at all. OtherTable, DifferentColumns and ExtraTable are
// sound databases with a schema other than the store's own, and CorruptPages has the right schema
// with broken content. All six must be treated as damage.
INSTANTIATE_TEST_SUITE_P(
    Storage, PreferencesDamageTest,
    ::testing::Values(
        DamageCase{"GarbageBytes", [](const std::string& f) { WriteFile(f, std::string(3000, '\x5a') + "not a database at all"); }},
        DamageCase{"ShortGarbage", [](const std::string& f) { WriteFile(f, "hello"); }},
        DamageCase{"OtherTable", [](const std::string& f) { RawDb(f).Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)"); }},
        DamageCase{"DifferentColumns", [](const std::string& f) { RawDb(f).Exec("CREATE TABLE preferences(key TEXT PRIMARY KEY, value INTEGER)"); }},
        DamageCase{"ExtraTable", [](const std::string& f) {
                     // The right table is not enough: a second one beside it marks the file as
                     // foreign.
                     RawDb(f).Exec("CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); CREATE TABLE extra(x)");
                   }},
        DamageCase{"CorruptPages", MakeCorruptStore}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, EveryDamagedCopyIsKept) {
  WriteFile(File(), "first damage");
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  m_prefs.Close();
  WriteFile(File(), "second damage");  // same second, so the stamp alone would collide
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  std::vector<std::string> contents;
  for (const std::string& copy : DamagedCopies(m_dir.path())) contents.push_back(ReadFile(copy));
  // Directory order is unspecified, so the contents are sorted before they are compared.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(PreferencesTest, TheDamagedFilesLogTravelsWithIt) {
  WriteFile(File(), "garbage main file");
  // Left under its old name, this log would lie next to the fresh database and be taken for its
  // own. It has to move along and keep the copy's name plus "-wal".
  WriteFile(File() + "-wal", "its write-ahead log");
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  std::vector<std::string> copies = DamagedCopies(m_dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(copies[0] + "-wal"), "its write-ahead log");
  m_prefs.SetInt("coin", 5);
  m_prefs.Close();
  EXPECT_EQ(RawDb(File()).Text("PRAGMA integrity_check"), "ok");
}

TEST_F(PreferencesTest, AnEmptyFileIsAStoreStillToBeCreated) {
  // SQLite reads a file of zero bytes as an empty database, unlike the five bytes of ShortGarbage,
  // so nothing is set aside.
  WriteFile(File(), "");  // what a crash right after creating the file leaves
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  EXPECT_TRUE(DamagedCopies(m_dir.path()).empty());
  m_prefs.SetInt("coin", 1);
  EXPECT_EQ(m_prefs.GetInt("coin"), 1);
}

TEST_F(PreferencesTest, AnUnopenableStoreKeepsTheRunsWritesInMemory) {
  WriteFile(m_dir / "plainfile", "x");
  // Three ways to have no store: a regular file where a parent directory should be, directories
  // that do not exist, and an empty path.
  const std::vector<std::string> dataDirs = {m_dir / "plainfile/sub", m_dir / "missing/deeper", ""};
  for (const std::string& dataDir : dataDirs) {
    SCOPED_TRACE(dataDir);
    Log::ClearLines();
    EXPECT_FALSE(m_prefs.Open(dataDir));
    EXPECT_FALSE(m_prefs.IsOpen());
    EXPECT_TRUE(Log::Contains("Cannot open the preferences store"));
    EXPECT_EQ(m_prefs.GetInt("coin", 9), 9);
    m_prefs.SetInt("coin", 5);
    m_prefs.SetString("loadedJsonTime", "now");
    // With no store at all the group is kept in memory and counts as done. BusyStore shows the
    // other answer: a store that is open but locked refuses it.
    EXPECT_TRUE(m_prefs.SetInts({{"goods0_1", 1}, {"rate", 3}})) << "nothing to wait for: the run plays on";
    EXPECT_TRUE(m_prefs.HasKey("coin"));
    EXPECT_EQ(m_prefs.GetInt("coin", 9), 5);
    EXPECT_EQ(m_prefs.GetInt("rate"), 3);
    EXPECT_EQ(m_prefs.GetString("loadedJsonTime", "d"), "now");
    EXPECT_EQ(m_prefs.GetInt("loadedJsonTime", 7), 7) << "a kept value keeps its type";
    m_prefs.Close();
    // Close drops the values kept in memory. The next round uses the same object and again expects
    // the default 9 for coin.
    EXPECT_FALSE(m_prefs.HasKey("coin"));
  }
}

TEST_F(PreferencesTest, AStoreThatCannotBeMadeYetSavesOnceItCan) {
  fs::create_directory(File());  // in the way of the file, as a read-only folder would be
  EXPECT_FALSE(m_prefs.Open(m_dir.path()));
  m_prefs.SetInt("coin", 40);
  // The commit comes after the recorded 40, so 70 is what is read now and what must end up in the
  // file.
  const Preferences::Ticket pay = m_prefs.Commit({{"coin", 70}, {"goods0_3", 1}});
  EXPECT_EQ(m_prefs.GetInt("coin"), 70);
  EXPECT_FALSE(m_prefs.Committed(pay));
  // The directory is still in the way, so this Flush runs out of time and returns false with the
  // writes still waiting.
  EXPECT_FALSE(m_prefs.Flush(0.05));
  // fs::remove takes away a directory only when it is empty, so nothing may have been put into it
  // meanwhile.
  fs::remove(File());
  ASSERT_TRUE(m_prefs.Flush(30)) << "the writer thread makes the store once the way is clear";
  EXPECT_TRUE(m_prefs.Committed(pay));
  EXPECT_TRUE(Log::Contains("takes writes again"));
  EXPECT_EQ(m_prefs.GetInt("coin"), 70);
  // Read while m_prefs still has the store open: the values are in the database without a Close.
  RawDb raw(File());
  EXPECT_EQ(raw.Text("SELECT value FROM preferences WHERE key='coin'"), "70");
  EXPECT_EQ(raw.Text("SELECT value FROM preferences WHERE key='goods0_3'"), "1");
}

TEST_F(PreferencesTest, AStoreThatIsADirectoryIsLeftAlone) {
  // The same obstacle as in the case before, but with content. It is not a damaged store, so it
  // must be neither moved aside nor emptied.
  fs::create_directory(File());
  WriteFile(File() + "/inside", "keep me");
  EXPECT_FALSE(m_prefs.Open(m_dir.path()));
  EXPECT_EQ(ReadFile(File() + "/inside"), "keep me");
  EXPECT_TRUE(DamagedCopies(m_dir.path()).empty());
  EXPECT_EQ(m_prefs.GetInt("coin", 4), 4);
}

// Another process holding the store's lock: nothing the frame thread does waits for it, nothing
// is lost, and what was written reaches the file, in order, once the lock is let go.
class BusyStore : public PreferencesTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_prefs.Open(m_dir.path()));
    m_prefs.SetInt("coin", 100);
    // The 100 must be in the file before the lock is taken, so that Stored can later tell the old
    // value from a new one.
    ASSERT_EQ(m_prefs.waitingWrites(), 0u) << "a free store commits at once";
    // In WAL mode this keeps other connections from writing but not from reading.
    ASSERT_TRUE(m_other.Exec("BEGIN EXCLUSIVE"));
  }
  // The rollback only releases the lock, since m_other wrote nothing. Flush then waits until the
  // queued writes are saved, so Stored can be checked right afterwards.
  void LetGo() {
    m_other.Exec("ROLLBACK");
    ASSERT_TRUE(m_prefs.Flush(30));
  }
  // Reads through the connection that holds the lock, so it works during the wait as well as after
  // it. The key is pasted into the statement and must not contain a quote.
  std::string Stored(const std::string& key) { return m_other.Text("SELECT value FROM preferences WHERE key='" + key + "'"); }
  // Members are built before SetUp runs, so this connection exists before m_prefs opens the store;
  // m_dir, which File() needs, belongs to the base and is built earlier still.
  RawDb m_other{File()};
};

TEST_F(BusyStore, RecordedWritesAreReadAtOnceAndSavedInOrderOnceItLetsGo) {
  // The values run from 101 to 150, so a lost or reordered last write would leave some other
  // number than 150 in the file.
  for (int i = 1; i <= 50; ++i) m_prefs.SetInt("coin", 100 + i);
  m_prefs.SetString("loadedJsonTime", "2026-12-23T10:00:00Z");
  m_prefs.SetInt("video_a.mp4", 1);
  EXPECT_EQ(m_prefs.GetInt("coin"), 150);
  EXPECT_EQ(m_prefs.GetString("loadedJsonTime"), "2026-12-23T10:00:00Z");
  EXPECT_TRUE(m_prefs.HasKey("video_a.mp4"));
  EXPECT_GE(m_prefs.waitingWrites(), 1u);
  EXPECT_EQ(Stored("coin"), "100") << "nothing reached the file while it was held";
  LetGo();
  EXPECT_EQ(m_prefs.waitingWrites(), 0u);
  EXPECT_EQ(Stored("coin"), "150");
  EXPECT_EQ(Stored("loadedJsonTime"), "2026-12-23T10:00:00Z");
  EXPECT_EQ(Stored("video_a.mp4"), "1");
  const auto lines = Log::Lines();
  EXPECT_LE(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.text.find("Cannot save") != std::string::npos; }), 1)
      << "at most one warning for the whole wait";
  m_prefs.SetInt("coin", 7);
  EXPECT_EQ(m_prefs.waitingWrites(), 0u) << "free again: committed at once";
  EXPECT_EQ(Stored("coin"), "7");
}

TEST_F(BusyStore, AnAllOrNothingWriteFailsAtOnceAndChangesNothing) {
  // Unlike SetInt, SetInts does not queue behind the lock: it returns false, and neither value may
  // show in memory either.
  EXPECT_FALSE(m_prefs.SetInts({{"coin", 0}, {"goods0_4", 1}}));
  EXPECT_TRUE(Log::Contains("Cannot start a write to"));
  EXPECT_EQ(m_prefs.GetInt("coin"), 100);
  EXPECT_FALSE(m_prefs.HasKey("goods0_4"));
  m_prefs.SetInt("rate", 2);  // now a write waits ahead of the next one
  Log::ClearLines();
  // Refused for another reason this time: the waiting rate would be overtaken, so the group is
  // turned down and the log gives that cause.
  EXPECT_FALSE(m_prefs.SetInts({{"coin", 0}, {"goods0_4", 1}}));
  EXPECT_TRUE(Log::Contains("earlier writes still wait"));
  LetGo();
  EXPECT_TRUE(m_prefs.SetInts({{"coin", 0}, {"goods0_4", 1}}));
  EXPECT_EQ(Stored("coin"), "0");
  EXPECT_EQ(Stored("rate"), "2");
}

TEST_F(BusyStore, ACommitWaitsBehindEarlierWritesAndSaysWhenItIsOnDisk) {
  m_prefs.SetInt("coin", 130);  // a recorded write that a later commit must not be overtaken by
  // GetInt sees the commit at once, but its ticket stays unconfirmed until the data is saved. Were
  // the earlier 130 written after it, the file would end at 130 instead of 430.
  const Preferences::Ticket credit = m_prefs.Commit({{"coin", 430}, {"rewardCount", 1}});
  EXPECT_FALSE(m_prefs.Committed(credit)) << "not shown while the store is held";
  EXPECT_EQ(m_prefs.GetInt("coin"), 430) << "a purchase right after it counts from the credited balance";
  LetGo();
  EXPECT_TRUE(m_prefs.Committed(credit));
  EXPECT_EQ(Stored("coin"), "430");
  EXPECT_EQ(Stored("rewardCount"), "1");
  const Preferences::Ticket next = m_prefs.Commit({{"coin", 500}});
  EXPECT_TRUE(m_prefs.Committed(next)) << "a free store commits before the call returns";
}

TEST_F(BusyStore, QuittingWhileHeldGivesUpAfterAShortWaitAndSaysSo) {
  m_prefs.SetInt("coin", 999);
  // Close must not wait for the lock without end. The 999 is given up and logged, and the file
  // keeps the 100 from SetUp.
  m_prefs.Close();
  EXPECT_TRUE(Log::Contains("could not be saved to"));
  m_other.Exec("ROLLBACK");
  EXPECT_EQ(Stored("coin"), "100");
}

TEST_F(PreferencesTest, OpeningAgainSwitchesToTheOtherDirectory) {
  test::TempDir other;
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  m_prefs.SetInt("coin", 1);
  // Opened again without a Close in between: the coin of the first directory must already be saved
  // there and must not show up in the second.
  ASSERT_TRUE(m_prefs.Open(other.path()));
  EXPECT_FALSE(m_prefs.HasKey("coin"));
  m_prefs.SetInt("coin", 2);
  ASSERT_TRUE(m_prefs.Open(m_dir.path()));
  // Reads 1, not 2: each directory kept its own value.
  EXPECT_EQ(m_prefs.GetInt("coin"), 1);
}

}  // namespace
}  // namespace sp
