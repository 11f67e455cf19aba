// Cache files written and folders cleared for the web: at once in fixed-step runs, on the web
// client's worker otherwise, with the folder empty as soon as the call returns either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/storage/files.h"
#include "platform/web/curl_client.h"
#include "platform/web/web_cache.h"
#include "platform/web/web_worker.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// Selects the mode in which every test below runs: fixed-step or real time.
struct CacheCase {
  const char* name;
  bool fixedStep;
};
void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class WebCacheTest : public test::QuietLogTest, public ::testing::WithParamInterface<CacheCase> {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    engine = std::make_unique<Engine>();
    Time::setDeterministic(GetParam().fixedStep);
    engine->AddSystem(std::make_unique<CurlClient>());
    client = engine->GetSystem<CurlClient>();
  }
  void TearDown() override {
    // The engine goes before the mode is reset, so the client shuts down in the mode it ran in.
    engine.reset();
    Time::setDeterministic(false);
    QuietLogTest::TearDown();
  }
  void Write(const std::string& relative, const std::string& text) {
    // The parent folder is made first, so tests can name nested files directly.
    Files::CreateDirectory(fs::path(dir / relative).parent_path().string());
    Files::WriteText(dir / relative, text);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) names.push_back(fs::relative(e.path(), dir.path()).string());
    // Directory iteration has no set order, so the names are sorted to compare with a fixed list.
    // Folders are listed as well as files.
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir;
  std::unique_ptr<Engine> engine;
  CurlClient* client{nullptr};
};

TEST_P(WebCacheTest, AClearedFolderIsEmptyAtOnceAndWhatItHeldAndEarlierLeftoversGo) {
  Write("Imgs/a.png", "a");
  Write("Imgs/sub/b.png", "b");
  // Stands for a folder set aside by an earlier run; clearing Imgs must remove it too. Imgsx below
  // shares only the first letters and must stay.
  Write("Imgs.old-123/left.png", "left by a run that quit");
  Write("Videos/v.mp4", "kept");
  Write("Imgsx/other.png", "kept");

  WebCache::ClearFolder(dir / "Imgs");
  EXPECT_TRUE(fs::is_directory(dir / "Imgs"));
  EXPECT_TRUE(fs::is_empty(dir / "Imgs"));

  // In real time the old contents may still be on their way out, so the full listing is checked
  // only when the worker is idle.
  client->worker().WaitIdle();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Imgs", "Imgsx", "Imgsx/other.png", "Videos", "Videos/v.mp4"}));
}

TEST_P(WebCacheTest, AMissingFolderIsMade) {
  WebCache::ClearFolder(dir / "Imgs");
  // Checked without waiting for the worker: the folder must exist when the call returns.
  EXPECT_TRUE(fs::is_directory(dir / "Imgs"));
}

TEST_P(WebCacheTest, ASaveIsReplacedWholeAndKeptInOrderWithAClearBeforeIt) {
  Write("Imgs/a.png", "old");
  WebCache::ClearFolder(dir / "Imgs");
  // Goes to the path just cleared. A removal that is still pending must not take this new file
  // with it.
  WebCache::Save(dir / "Imgs/a.png", "new");
  WebCache::Save(dir / "list.json", "{}");
  client->worker().WaitIdle();
  EXPECT_EQ(*Files::ReadText(dir / "Imgs/a.png"), "new");
  EXPECT_EQ(*Files::ReadText(dir / "list.json"), "{}");
}

TEST_P(WebCacheTest, SavesStillQueuedAtShutdownAreWritten) {
  for (int i = 0; i < 20; ++i) WebCache::Save(dir / ("f" + std::to_string(i)), std::string(10000, char('a' + i)));
  // No step and no WaitIdle come first, so destroying the engine must itself finish the queued
  // writes. TearDown's second reset then does nothing.
  engine.reset();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Files::ReadText(dir / ("f" + std::to_string(i)))->size(), 10000u) << i;
}

// Runs each test once per mode, with the case's name as the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Modes, WebCacheTest, ::testing::Values(CacheCase{"FixedStep", true}, CacheCase{"RealTime", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp
