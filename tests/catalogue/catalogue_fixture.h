#pragma once
// A catalogue server on 127.0.0.1 and a game run that points at it, with the data directory and
// preferences prepared before the start, so each test sets the day, the cache and the versions.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/more_games_sever.h"
#include "common/harness.h"
#include "common/loopback_server.h"
#include "common/temp_dir.h"

namespace sp::test {

std::string SmallPng(int w = 4, int h = 4);

// Three games and this game itself: a.png (video a.mp4), b.jpg (no video), c.png?v=2 (video c.mp4), game.png (video).
std::string StandardCatalogue(int updated = 3);

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void ServeStandard(int updated = 3);  // the catalogue, its icons and videos
  void Seed(const std::map<std::string, std::string>& strings, const std::map<std::string, int>& ints);  // before Start
  void WriteDataFile(const std::string& relative, const std::string& bytes);
  std::string ReadDataFile(const std::string& relative) const;  // "" when missing
  bool DataFileExists(const std::string& relative) const;

  // Starts the game on an empty stage with a catalogue loader made the way the main scene makes it.
  MoreGamesSever* Start(const std::string& nowIso, double stallSeconds = 2, const std::string& base = "");
  void RunFrames(int n) { harness->RunFrames(n); }
  template <class F> bool RunUntil(F done, int maxFrames = kWaitFrames) { return harness->RunUntil(done, maxFrames); }

  std::map<std::string, std::string> PreferenceRows();  // after Stop, straight from the file
  std::set<std::string> FilesUnderData() const;          // relative paths of every file under the data directory
  void Stop();

  LoopbackServer server;
  TempDir outer;
  std::string dataDir;
  std::unique_ptr<Harness> harness;
  MoreGamesSever* sever{nullptr};
  int allIconsEvents{0};
  std::vector<std::pair<std::string, std::string>> videoEvents;
};

}  // namespace sp::test
