#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fmt/format.h>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>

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
constexpr const char* kCreateIfMissingSql = "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
// Reads never wait for a writer in WAL mode; the short wait only rides out a checkpoint.
constexpr int kReadBusyMs = 10;
// A write on the frame thread rides out a checkpoint or a short reader elsewhere, then leaves the
// rest to the writer thread, which may wait longer since no frame waits for it.
constexpr int kFrameWriteBusyMs = 5;
constexpr int kWriterBusyMs = 50;
constexpr auto kRetryEvery = std::chrono::milliseconds(100);
// Quitting (a SIGTERM must end the run within a second) waits this long for writes still kept.
constexpr double kCloseWaitSeconds = 0.5;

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

using Value = std::variant<int, std::string>;
using Writes = std::vector<std::pair<std::string, Value>>;

struct Waiting {
  Value value;
  std::uint64_t seq{0};
};

struct Job {
  Writes writes;
  std::uint64_t seq{0};
};

// The connection that writes: used by the frame thread while nothing waits, else by the writer thread.
struct Writer {
  sqlite3* db{nullptr};
  sqlite3_stmt* upsert{nullptr};

  void Release() {
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    upsert = nullptr;
    db = nullptr;
  }

  bool Open(const std::string& file, std::string* reason) {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
      sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
      sqlite3_busy_timeout(db, kWriterBusyMs);
      rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateIfMissingSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc == SQLITE_OK) return true;
    *reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    Release();
    return false;
  }

  bool Step(const std::string& key, const Value& value) {
    sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(upsert, 2, *i);
    else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(upsert, 2, text.data(), int(text.size()), SQLITE_STATIC);
    }
    const bool ok = sqlite3_step(upsert) == SQLITE_DONE;
    sqlite3_reset(upsert);
    return ok;
  }

  // All of them in one transaction, or none. A single write is its own commit.
  bool Write(const std::vector<const Writes*>& batch, int busyMs, std::string* reason, bool* notStarted) {
    *notStarted = false;
    size_t count = 0;
    for (const Writes* w : batch) count += w->size();
    if (count == 0) return true;
    sqlite3_busy_timeout(db, busyMs);
    if (count == 1) {
      for (const Writes* w : batch)
        for (const auto& [key, value] : *w)
          if (!Step(key, value)) return *reason = sqlite3_errmsg(db), false;
      return true;
    }
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      *notStarted = true;
      return *reason = sqlite3_errmsg(db), false;
    }
    bool ok = true;
    for (const Writes* w : batch)
      for (const auto& [key, value] : *w)
        if (ok && !Step(key, value)) ok = false, *reason = sqlite3_errmsg(db);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) ok = false, *reason = sqlite3_errmsg(db);
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
  }
};

}  // namespace

struct Preferences::Impl {
  sqlite3* db{nullptr};  // reads, on the frame thread
  sqlite3_stmt* select{nullptr};
  std::string path;  // the store's file; empty when there is no data directory

  std::mutex writeMutex;  // guards writer
  Writer writer;
  std::atomic<bool> canWrite{false};  // writer has a connection: without one, nothing can be waited for

  mutable std::mutex mutex;  // guards everything below
  std::condition_variable wake;
  std::condition_variable drained;
  std::deque<Job> queue;
  std::unordered_map<std::string, Waiting> waiting;  // the newest kept value of each queued key
  std::uint64_t nextSeq{1};
  std::uint64_t committedSeq{0};
  bool stop{false};
  std::chrono::steady_clock::time_point stopBy{};
  bool failing{false};
  std::string lastReason;
  std::thread thread;

  Attempt TryOpen(const std::string& file);
  void Release();
  // Runs select for key; returns the value's type, or 0 when the key is missing or the read failed.
  int Find(const std::string& key) const;
  const Value* FindWaiting(const std::string& key) const;  // with mutex held
  // Commits now when nothing waits and the store takes it; otherwise queues it for the writer thread.
  std::uint64_t Put(Writes writes);
  void Queue(Writes writes, std::uint64_t seq);  // with mutex held
  void WriterLoop();
  void StopWriter();
};

void Preferences::Impl::Release() {
  sqlite3_finalize(select);
  sqlite3_close(db);
  select = nullptr;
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
    sqlite3_busy_timeout(db, kReadBusyMs);
    result = CheckIntegrity(db);
  }
  bool isEmpty = false;
  if (result.outcome == Outcome::Ok) result = CheckSchema(db, &isEmpty);
  if (result.outcome == Outcome::Ok) {
    if (sqlite3_db_readonly(db, "main") == 1) {
      Log::Warning("Preferences store {} is read-only; changes are kept in memory and saved once it can be written", file);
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
  if (result.outcome == Outcome::Ok) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  else Release();
  return result;
}

int Preferences::Impl::Find(const std::string& key) const {
  if (!db) return 0;
  // SQLITE_STATIC is safe: the statement is reset before key can go away.
  sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(select);
  if (rc == SQLITE_ROW) return sqlite3_column_type(select, 0);
  if (rc != SQLITE_DONE) Log::Error("Cannot read preference '{}' from {}: {}", key, path, sqlite3_errmsg(db));
  sqlite3_reset(select);
  return 0;
}

const Value* Preferences::Impl::FindWaiting(const std::string& key) const {
  if (waiting.empty()) return nullptr;
  auto it = waiting.find(key);
  return it == waiting.end() ? nullptr : &it->second.value;
}

void Preferences::Impl::Queue(Writes writes, std::uint64_t seq) {
  for (const auto& [key, value] : writes) waiting[key] = {value, seq};
  if (!thread.joinable()) return;  // no store at all: the values live as long as the run
  queue.push_back({std::move(writes), seq});
  wake.notify_one();
}

std::uint64_t Preferences::Impl::Put(Writes writes) {
  std::unique_lock lock(mutex);
  const std::uint64_t seq = nextSeq++;
  if (queue.empty() && !path.empty()) {
    // Nothing waits, so the writer thread is idle and this write keeps its place in the order.
    lock.unlock();
    bool ok = false;
    std::string reason;
    {
      std::lock_guard w(writeMutex);
      bool notStarted = false;
      if (writer.db) ok = writer.Write({&writes}, kFrameWriteBusyMs, &reason, &notStarted);
    }
    lock.lock();
    if (ok) {
      committedSeq = seq;
      return seq;
    }
    if (!reason.empty()) lastReason = reason;
  }
  Queue(std::move(writes), seq);
  return seq;
}

void Preferences::Impl::WriterLoop() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return stop || !queue.empty(); });
    if (queue.empty()) return;
    // Everything that waits goes in one transaction: the order within it no longer matters, and a
    // key written many times is saved once.
    std::unordered_map<std::string, size_t> slot;
    Writes batch;
    for (const Job& job : queue)
      for (const auto& [key, value] : job.writes) {
        auto [it, added] = slot.try_emplace(key, batch.size());
        if (added) batch.emplace_back(key, value);
        else batch[it->second].second = value;
      }
    const std::uint64_t through = queue.back().seq;
    const size_t jobs = queue.size();
    lock.unlock();
    bool ok = false;
    std::string reason;
    {
      std::lock_guard w(writeMutex);
      if (!writer.db) canWrite = writer.Open(path, &reason);
      bool notStarted = false;
      if (writer.db) ok = writer.Write({&batch}, kWriterBusyMs, &reason, &notStarted);
      // A connection opened on a read-only file stays read-only: open again once it may have changed.
      if (!ok && writer.db && sqlite3_db_readonly(writer.db, "main") == 1) writer.Release();
    }
    lock.lock();
    if (ok) {
      queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(jobs));
      // Without a reading connection the kept values are all the reads have.
      if (db)
        for (auto it = waiting.begin(); it != waiting.end();) it = it->second.seq <= through ? waiting.erase(it) : std::next(it);
      committedSeq = through;
      if (failing) Log::Info("Preferences store {} takes writes again: saved {} waiting values", path, batch.size());
      failing = false;
      drained.notify_all();
      continue;
    }
    lastReason = reason;
    if (!failing) Log::Warning("Cannot save {} preferences to {} ({}); the game goes on and saves them as soon as the store takes writes", batch.size(), path, reason);
    failing = true;
    if (stop && std::chrono::steady_clock::now() >= stopBy) {
      Log::Error("{} preferences could not be saved to {} before quitting: {}", batch.size(), path, reason);
      return;
    }
    const auto until = stop ? std::min(stopBy, std::chrono::steady_clock::now() + kRetryEvery) : std::chrono::steady_clock::now() + kRetryEvery;
    const size_t before = queue.size();
    wake.wait_until(lock, until, [&] { return (stop && std::chrono::steady_clock::now() >= stopBy) || queue.size() != before; });
  }
}

void Preferences::Impl::StopWriter() {
  if (!thread.joinable()) return;
  {
    std::lock_guard lock(mutex);
    stop = true;
    stopBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(kCloseWaitSeconds * 1000));
  }
  wake.notify_all();
  thread.join();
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
      return false;  // no writer: nothing is ever written into a damaged file
    }
    Log::Error("Preferences store {} is damaged ({}); kept it as {} and started a fresh store with defaults", file, attempt.reason, movedTo);
    attempt = m_impl->TryOpen(file);
  }
  m_impl->path = file;
  m_impl->thread = std::thread([impl = m_impl.get()] { impl->WriterLoop(); });
  if (attempt.outcome != Outcome::Ok) {
    Log::Error("Cannot open the preferences store {} ({}); progress is kept in memory and saved once {} can be written", file, attempt.reason, dataDir);
    return false;
  }
  std::string reason;
  std::lock_guard w(m_impl->writeMutex);
  m_impl->canWrite = m_impl->writer.Open(file, &reason);
  if (!m_impl->canWrite) Log::Warning("Preferences store {} cannot be written ({}); changes are kept until it can", file, reason);
  Log::Info("Preferences store: {}", file);
  return true;
}

void Preferences::OpenWhenWritable(const std::string& dataDir) {
  Close();
  if (dataDir.empty()) return;
  m_impl->path = (fs::path(dataDir) / kFileName).string();
  m_impl->failing = true;  // said already
  m_impl->thread = std::thread([impl = m_impl.get()] { impl->WriterLoop(); });
}

void Preferences::Close() {
  m_impl->StopWriter();
  std::lock_guard lock(m_impl->mutex);
  m_impl->Release();
  {
    std::lock_guard w(m_impl->writeMutex);
    m_impl->writer.Release();
    m_impl->canWrite = false;
  }
  m_impl->queue.clear();
  m_impl->waiting.clear();
  m_impl->path.clear();
  m_impl->failing = false;
  m_impl->stop = false;
}

bool Preferences::IsOpen() const { return m_impl->db != nullptr; }

bool Preferences::HasKey(const std::string& key) const {
  {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->FindWaiting(key)) return true;
  }
  bool found = m_impl->Find(key) != 0;
  if (m_impl->db) sqlite3_reset(m_impl->select);
  return found;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  {
    std::lock_guard lock(m_impl->mutex);
    if (const Value* v = m_impl->FindWaiting(key)) {
      if (const int* i = std::get_if<int>(v)) return *i;
      Log::Warning("Preference '{}' holds text, not an integer; reading {}", key, defaultValue);
      return defaultValue;
    }
  }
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
  {
    std::lock_guard lock(m_impl->mutex);
    if (const Value* v = m_impl->FindWaiting(key)) {
      if (const std::string* text = std::get_if<std::string>(v)) return *text;
      Log::Warning("Preference '{}' holds an integer, not text; reading the default", key);
      return defaultValue;
    }
  }
  if (!m_impl->db) return defaultValue;
  sqlite3_stmt* st = m_impl->select;
  int type = m_impl->Find(key);
  std::string result = defaultValue;
  if (type == SQLITE_TEXT) result = ColumnText(st, 0);
  else if (type != 0) Log::Warning("Preference '{}' holds {}, not text; reading the default", key, TypeName(type));
  sqlite3_reset(st);
  return result;
}

void Preferences::SetInt(const std::string& key, int value) { m_impl->Put({{key, value}}); }

void Preferences::SetString(const std::string& key, const std::string& value) { m_impl->Put({{key, value}}); }

bool Preferences::SetInts(const std::vector<std::pair<std::string, int>>& values) {
  Impl& s = *m_impl;
  Writes writes(values.begin(), values.end());
  std::unique_lock lock(s.mutex);
  if (!s.canWrite) {
    // Nothing can be written at all: play on with the values kept, as for a single write.
    s.Queue(std::move(writes), s.nextSeq++);
    return true;
  }
  if (!s.queue.empty()) {
    Log::Error("Cannot start a write to {}: {} (earlier writes still wait for it); nothing was saved", s.path, s.lastReason.empty() ? "the store is busy" : s.lastReason);
    return false;
  }
  lock.unlock();
  bool ok = false, written = false, notStarted = false;
  std::string reason;
  {
    std::lock_guard w(s.writeMutex);
    if (s.writer.db) {
      written = true;
      ok = s.writer.Write({&writes}, kFrameWriteBusyMs, &reason, &notStarted);
    }
  }
  lock.lock();
  if (!written) {
    s.Queue(std::move(writes), s.nextSeq++);
    return true;
  }
  if (ok) {
    s.committedSeq = s.nextSeq++;
    return true;
  }
  if (notStarted) Log::Error("Cannot start a write to {}: {}; nothing was saved", s.path, reason);
  else Log::Error("Cannot save {} preferences to {}: {}; none of them were saved", values.size(), s.path, reason);
  return false;
}

Preferences::Ticket Preferences::Commit(const std::vector<std::pair<std::string, int>>& values) {
  return m_impl->Put(Writes(values.begin(), values.end()));
}

bool Preferences::Committed(Ticket ticket) const {
  std::lock_guard lock(m_impl->mutex);
  return ticket <= m_impl->committedSeq;
}

size_t Preferences::waitingWrites() const {
  std::lock_guard lock(m_impl->mutex);
  size_t n = 0;
  for (const Job& job : m_impl->queue) n += job.writes.size();
  return n;
}

bool Preferences::Flush(double seconds) {
  std::unique_lock lock(m_impl->mutex);
  return m_impl->drained.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return m_impl->queue.empty(); });
}

}  // namespace sp
