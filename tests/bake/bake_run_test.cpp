// Runs the baker program itself: output must be byte-identical between runs, and a folder that
// cannot be written must fail the bake loudly without leaving partial files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>

#include <unistd.h>

#include "baked_assets.h"
#include "common/files.h"
#include "common/temp_dir.h"

namespace fs = std::filesystem;
using namespace sp::bake_test;

namespace {

// Quotes let paths with spaces survive the shell, and error output joins normal output in the log.
// The shell opens the log before the baker starts, so the log's folder must already exist. Gives
// -1 when the command did not exit normally, which callers see as a failure.
int RunBake(const fs::path& out, const fs::path& log) {
  const std::string cmd = "'" + BakeExe() + "' '" + out.string() + "' > '" + log.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& p) { return sp::test::ReadFile(p.string()); }

// Every file below `root`, by relative path, with its bytes.
std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& root) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadBytes(e.path().string());
  return files;
}

}  // namespace

TEST(BakeOutput, TwoBakesWriteIdenticalFiles) {
  sp::test::TempDir tmp;
  const fs::path a = tmp / "a", b = tmp / "b";
  auto first = std::async(std::launch::async, [&] { return RunBake(a, a.string() + ".log"); });
  auto second = std::async(std::launch::async, [&] { return RunBake(b, b.string() + ".log"); });
  ASSERT_EQ(first.get(), 0) << ReadText(a.string() + ".log");
  ASSERT_EQ(second.get(), 0) << ReadText(b.string() + ".log");

  const auto filesA = Snapshot(a), filesB = Snapshot(b);
  EXPECT_GT(filesA.size(), 100u);
  ASSERT_EQ(filesA.size(), filesB.size());
  for (const auto& [path, bytes] : filesA) {
    ASSERT_TRUE(filesB.count(path)) << path << " only in the first bake";
    EXPECT_FALSE(bytes.empty()) << path;
    EXPECT_TRUE(bytes == filesB.at(path)) << path << " differs between two bakes";
    EXPECT_FALSE(path.ends_with(".part")) << path << " left half-written";
  }
}

TEST(BakeOutput, UnwritableFolderFailsWithAClearMessageAndNoPartialFiles) {
  // A plain file where the models folder should go: every model write must fail.
  sp::test::TempDir tmp;
  const fs::path out = tmp / "blocked";
  fs::create_directories(out);
  std::ofstream(out / "models") << "in the way";
  const int code = RunBake(out, out.string() + ".log");
  const std::string log = ReadText(out.string() + ".log");
  EXPECT_NE(code, 0);
  EXPECT_NE(log.find("bake: failed"), std::string::npos) << log;
  EXPECT_NE(log.find("models"), std::string::npos) << "the message names the path: " << log;
  EXPECT_FALSE(fs::exists(out / "manifest.json")) << "an incomplete bake must not look complete";
  for (const auto& e : fs::recursive_directory_iterator(out))
    EXPECT_FALSE(e.path().string().ends_with(".part")) << e.path();
}
