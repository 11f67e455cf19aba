#pragma once
// The persistent key-value store of integers and strings that holds the player's progress.
// Frame thread only. Every Set is its own committed transaction: once it returns, the value
// survives the process being killed.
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
  void Close();
  bool IsOpen() const;

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;                                 // default (and a warning) for a non-integer value
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;  // default (and a warning) for a non-text value
  void SetInt(const std::string& key, int value);                                             // a failed write is logged; the old value stays
  void SetString(const std::string& key, const std::string& value);
  // All of them in one committed transaction, or none: false (nothing changed) when any write fails.
  bool SetInts(const std::vector<std::pair<std::string, int>>& values);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl{};
};

}  // namespace sp
