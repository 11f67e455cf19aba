#pragma once
// The persistent key-value store of integers and strings that holds the player's progress.
// Called from the frame thread only. A write never stalls a frame: when the store is free it is
// committed at once (and survives the process being killed once the call returns); when another
// process holds the lock, the disk is full or the store cannot be written, it is kept in memory,
// reads see it at once, and a writer thread saves what waits, in order, as soon as the store
// takes writes again.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sp {

class Preferences {
 public:
  static Preferences& instance();  // the one store of the run

  Preferences();  // the game uses instance(); tests and tools may keep stores of their own
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Opens or creates dataDir/preferences.sqlite. A damaged file is moved aside to
  // preferences.sqlite.damaged-<UTC time> and a fresh store is started. False only when no store
  // could be opened at all; reads then return defaults and writes are dropped with an error logged.
  bool Open(const std::string& dataDir);
  // For a data directory already reported as unwritable: opens nothing now, keeps the run's writes
  // in memory and saves them once dataDir/preferences.sqlite can be written, without a word more.
  void OpenWhenWritable(const std::string& dataDir);
  void Close();
  bool IsOpen() const;

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;                                 // default (and a warning) for a non-integer value
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;  // default (and a warning) for a non-text value
  // Writes that only record (settings, flags, counters): committed now or kept until they can be.
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  // All of them in one committed transaction now, or none: false (nothing changed, an error logged)
  // when the store is busy or earlier writes still wait for it. With no store to write at all
  // (the data directory cannot be written) they are kept in memory like SetInt and it is true.
  bool SetInts(const std::vector<std::pair<std::string, int>>& values);

  // A write the player is shown as done, for callers that may wait: one transaction, queued in
  // order behind waiting writes when the store is busy. Reads see it at once; show it as done
  // only once Committed(ticket) (the writer thread retries until it is).
  using Ticket = std::uint64_t;
  Ticket Commit(const std::vector<std::pair<std::string, int>>& values);
  bool Committed(Ticket ticket) const;
  size_t waitingWrites() const;       // writes kept in memory for the writer thread
  bool Flush(double seconds);         // waits up to `seconds` for the writer thread; true when nothing waits

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl{};
};

}  // namespace sp
