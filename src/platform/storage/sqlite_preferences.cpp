#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/run_reset.h"
#include "platform/storage/preferences.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "preferences.sqlite";
constexpr const char* kCreateSql = "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kSelectSql = "SELECT value FROM preferences WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO preferences(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// A short wait rides out a checkpoint or a reader in another process; the frame thread must not stall long.
constexpr int kBusyTimeoutMs = 250;

enum class Outcome { Ok, Damaged, Failed };

struct Attempt {
  Outcome outcome{Outcome::Ok};
  std::string reason;
};

// Damage is what a file says about itself; anything else (no permission, I/O error, a lock held
// elsewhere) leaves the file where it is so the player's progress is not pushed aside by accident.
bool IsDamageCode(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

Attempt FailWith(sqlite3* db, int rc, std::string_view what) {
  std::string reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return {IsDamageCode(rc) ? Outcome::Damaged : Outcome::Failed, reason};
}

const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
  }
}

std::string ColumnText(sqlite3_stmt* st, int col) {
  const unsigned char* text = sqlite3_column_text(st, col);
  return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(st, col))) : std::string();
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return sqlite3_strnicmp(a.data(), b.data(), int(b.size())) == 0 && a.size() == b.size(); }

Attempt CheckIntegrity(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) return FailWith(db, rc, "integrity check");
  rc = sqlite3_step(st);
  Attempt result;
  if (rc == SQLITE_ROW) {
    std::string first = ColumnText(st, 0);
    if (first != "ok") result = {Outcome::Damaged, "integrity check: " + first};
  } else {
    result = FailWith(db, rc, "integrity check");
  }
  sqlite3_finalize(st);
  return result;
}

// The file must hold exactly our one table; an empty database is a store still to be created.
Attempt CheckSchema(sqlite3* db, bool* isEmpty) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &st, nullptr);
  if (rc != SQLITE_OK) return FailWith(db, rc, "reading the schema");
  int objects = 0;
  Attempt result;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string type = ColumnText(st, 0), name = ColumnText(st, 1);
    ++objects;
    bool ours = (type == "table" && name == "preferences") || (type == "index" && name == "sqlite_autoindex_preferences_1");
    if (!ours && result.outcome == Outcome::Ok) result = {Outcome::Damaged, "unexpected " + type + " '" + name + "'"};
  }
  if (rc != SQLITE_DONE) result = FailWith(db, rc, "reading the schema");
  sqlite3_finalize(st);
  *isEmpty = objects == 0;
  if (result.outcome != Outcome::Ok || *isEmpty) return result;

  struct Column {
    const char* name{""};
    const char* type{""};
    int pk{0};
  };
  constexpr Column kColumns[] = {{"key", "TEXT", 1}, {"value", "", 0}};
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(preferences)", -1, &st, nullptr);
  if (rc != SQLITE_OK) return FailWith(db, rc, "reading the table layout");
  int count = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // table_info rows: cid, name, type, notnull, dflt_value, pk
    bool matches = count < 2 && ColumnText(st, 1) == kColumns[count].name && EqualsNoCase(ColumnText(st, 2), kColumns[count].type) &&
                   sqlite3_column_int(st, 3) == 1 && sqlite3_column_int(st, 5) == kColumns[count].pk;
    if (!matches && result.outcome == Outcome::Ok) result = {Outcome::Damaged, "the preferences table has a different layout"};
    ++count;
  }
  if (rc != SQLITE_DONE) result = FailWith(db, rc, "reading the table layout");
  else if (count != 2 && result.outcome == Outcome::Ok) result = {Outcome::Damaged, "the preferences table has a different layout"};
  sqlite3_finalize(st);
  return result;
}

std::string UtcStamp() {
  const DateTime d = Clock::utcNow();
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

// Keeps the damaged file (and its journal files, so a stale log is never replayed into the fresh
// store) under a name no earlier damaged copy has taken.
bool MoveAside(const std::string& path, std::string* movedTo) {
  std::string base = path + ".damaged-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error("Cannot move the damaged preferences store {} aside: {}", path, ec.message());
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (!fs::exists(path + suffix, ec)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      Log::Error("Cannot move {}{} aside: {}", path, suffix, ec.message());
      return false;
    }
  }
  *movedTo = target;
  return true;
}

}  // namespace

struct Preferences::Impl {
  sqlite3* db{nullptr};
  sqlite3_stmt* select{nullptr};  // prepared once: every read and write runs a ready statement
  sqlite3_stmt* upsert{nullptr};
  std::string path;

  Attempt TryOpen(const std::string& file);
  void Release();
  // Runs select for key; returns the value's type, or 0 when the key is missing or the read failed.
  int Find(const std::string& key) const;
  void Write(const std::string& key);  // steps upsert with both parameters bound
};

void Preferences::Impl::Release() {
  sqlite3_finalize(select);
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  select = upsert = nullptr;
  db = nullptr;
}

Attempt Preferences::Impl::TryOpen(const std::string& file) {
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Attempt result;
  if (rc != SQLITE_OK) result = FailWith(db, rc, "opening");
  if (result.outcome == Outcome::Ok) {
    // The file is outside input: nothing in it may run functions or rewrite the schema.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Until the file has passed its checks, closing must not checkpoint: SQLite would then delete
    // the write-ahead log of a damaged file that we mean to keep.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    result = CheckIntegrity(db);
  }
  bool isEmpty = false;
  if (result.outcome == Outcome::Ok) result = CheckSchema(db, &isEmpty);
  if (result.outcome == Outcome::Ok) {
    if (sqlite3_db_readonly(db, "main") == 1) {
      Log::Warning("Preferences store {} is read-only; changes will not be saved", file);
    } else {
      // WAL with synchronous=NORMAL: a commit is appended to the write-ahead log without an fsync,
      // so a write costs microseconds on the frame thread rather than a flash flush. The appended
      // log is in the OS page cache, so a committed write survives the process being killed; a
      // power loss can drop the last few writes but never corrupts the file (torn log frames fail
      // their checksums and are ignored).
      sqlite3_stmt* st = nullptr;
      rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_step(st);
      if (rc == SQLITE_ROW && ColumnText(st, 0) != "wal") Log::Warning("Preferences store {} runs in {} journal mode, not WAL", file, ColumnText(st, 0));
      sqlite3_finalize(st);
      if (rc != SQLITE_ROW) result = FailWith(db, rc, "setting the journal mode");
      if (result.outcome == Outcome::Ok && (rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        result = FailWith(db, rc, "setting the sync mode");
      if (result.outcome == Outcome::Ok && isEmpty && (rc = sqlite3_exec(db, kCreateSql, nullptr, nullptr, nullptr)) != SQLITE_OK)
        result = FailWith(db, rc, "creating the table");
    }
  }
  if (result.outcome == Outcome::Ok && (rc = sqlite3_prepare_v3(db, kSelectSql, -1, SQLITE_PREPARE_PERSISTENT, &select, nullptr)) != SQLITE_OK)
    result = FailWith(db, rc, "preparing the read");
  if (result.outcome == Outcome::Ok && (rc = sqlite3_prepare_v3(db, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr)) != SQLITE_OK)
    result = FailWith(db, rc, "preparing the write");
  if (result.outcome == Outcome::Ok) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  else Release();
  return result;
}

int Preferences::Impl::Find(const std::string& key) const {
  // SQLITE_STATIC is safe: the statement is reset before key can go away.
  sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(select);
  if (rc == SQLITE_ROW) return sqlite3_column_type(select, 0);
  if (rc != SQLITE_DONE) Log::Error("Cannot read preference '{}' from {}: {}", key, path, sqlite3_errmsg(db));
  sqlite3_reset(select);
  return 0;
}

void Preferences::Impl::Write(const std::string& key) {
  sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
  // Outside a transaction the step is its own commit: once it is done the write is in the log.
  if (sqlite3_step(upsert) != SQLITE_DONE) Log::Error("Cannot save preference '{}' to {}: {}; it keeps its previous value", key, path, sqlite3_errmsg(db));
  sqlite3_reset(upsert);
}

namespace {
[[maybe_unused]] const bool kReset = RunReset::Add([] { Preferences::instance().Close(); });
}

Preferences& Preferences::instance() {
  static Preferences store;
  return store;
}

Preferences::Preferences() : m_impl(std::make_unique<Impl>()) {}

Preferences::~Preferences() { Close(); }

bool Preferences::Open(const std::string& dataDir) {
  Close();
  if (dataDir.empty()) {
    Log::Error("Cannot open the preferences store: no data directory given; progress will not be saved");
    return false;
  }
  std::string file = (fs::path(dataDir) / kFileName).string();
  Attempt attempt = m_impl->TryOpen(file);
  if (attempt.outcome == Outcome::Damaged) {
    std::string movedTo;
    if (!MoveAside(file, &movedTo)) {
      Log::Error("Preferences store {} is damaged ({}) and cannot be replaced; progress will not be saved", file, attempt.reason);
      return false;
    }
    Log::Error("Preferences store {} is damaged ({}); kept it as {} and started a fresh store with defaults", file, attempt.reason, movedTo);
    attempt = m_impl->TryOpen(file);
  }
  if (attempt.outcome != Outcome::Ok) {
    Log::Error("Cannot open the preferences store {} ({}); progress will not be saved this run. Check that {} is a writable directory",
               file, attempt.reason, dataDir);
    return false;
  }
  m_impl->path = file;
  Log::Info("Preferences store: {}", file);
  return true;
}

void Preferences::Close() {
  m_impl->Release();
  m_impl->path.clear();
}

bool Preferences::IsOpen() const { return m_impl->db != nullptr; }

bool Preferences::HasKey(const std::string& key) const {
  if (!m_impl->db) return false;
  bool found = m_impl->Find(key) != 0;
  sqlite3_reset(m_impl->select);
  return found;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  if (!m_impl->db) return defaultValue;
  sqlite3_stmt* st = m_impl->select;
  int type = m_impl->Find(key);
  int result = defaultValue;
  if (type == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(st, 0);
    if (v >= INT_MIN && v <= INT_MAX) result = int(v);
    else Log::Warning("Preference '{}' holds {}, beyond a 32-bit integer; reading {}", key, v, defaultValue);
  } else if (type != 0) {
    Log::Warning("Preference '{}' holds {}, not an integer; reading {}", key, TypeName(type), defaultValue);
  }
  sqlite3_reset(st);
  return result;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  if (!m_impl->db) return defaultValue;
  sqlite3_stmt* st = m_impl->select;
  int type = m_impl->Find(key);
  std::string result = defaultValue;
  if (type == SQLITE_TEXT) result = ColumnText(st, 0);
  else if (type != 0) Log::Warning("Preference '{}' holds {}, not text; reading the default", key, TypeName(type));
  sqlite3_reset(st);
  return result;
}

void Preferences::SetInt(const std::string& key, int value) {
  if (!m_impl->db) {
    Log::Error("Preferences store is not open; dropped the write of '{}'", key);
    return;
  }
  sqlite3_bind_int(m_impl->upsert, 2, value);
  m_impl->Write(key);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  if (!m_impl->db) {
    Log::Error("Preferences store is not open; dropped the write of '{}'", key);
    return;
  }
  sqlite3_bind_text(m_impl->upsert, 2, value.data(), int(value.size()), SQLITE_STATIC);
  m_impl->Write(key);
}

bool Preferences::SetInts(const std::vector<std::pair<std::string, int>>& values) {
  sqlite3* db = m_impl->db;
  if (!db) {
    Log::Error("Preferences store is not open; dropped a write of {} values", values.size());
    return false;
  }
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error("Cannot start a write to {}: {}; nothing was saved", m_impl->path, sqlite3_errmsg(db));
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : values) {
    sqlite3_bind_text(m_impl->upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(m_impl->upsert, 2, value);
    ok = sqlite3_step(m_impl->upsert) == SQLITE_DONE;
    sqlite3_reset(m_impl->upsert);
    if (!ok) {
      Log::Error("Cannot save preference '{}' to {}: {}; none of the {} values were saved", key, m_impl->path, sqlite3_errmsg(db), values.size());
      break;
    }
  }
  if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error("Cannot commit a write to {}: {}; nothing was saved", m_impl->path, sqlite3_errmsg(db));
    ok = false;
  }
  if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

}  // namespace sp
