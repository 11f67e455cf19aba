/*
 * Checks how the data directory is chosen from an override and the environment, and how it is made
 * ready for use. ScopedEnv changes the process environment for one case and puts it back.
 */
#include "platform/storage/data_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "platform/storage/files.h"

namespace sp {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    // Copied before the change, because setenv may invalidate the pointer getenv returned. An
    // empty m_old means the variable was not set, which differs from set to "".
    if (const char* old = getenv(name)) m_old = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old) setenv(m_name, m_old->c_str(), 1);
    else unsetenv(m_name);
  }
  // A copy would restore the variable a second time, perhaps after a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* m_name{nullptr};
  std::optional<std::string> m_old{};
};

TEST(DataDirectory, ResolvesOverrideThenXdgThenHome) {
  struct Case {
    std::string overrideDir{};
    std::optional<std::string> xdg{};
    std::optional<std::string> home{};
    std::string expected{};
  };
  // An override is used as it stands, even a relative one, with no "sprayshop" added. An empty or
  // relative XDG value counts as unset, and its trailing slash is not doubled.
  const std::vector<Case> cases = {
      {"/tmp/play", "/xdg", "/home/ann", "/tmp/play"},
      {"relative/dir", std::nullopt, "/home/ann", "relative/dir"},
      {"", "/xdg", "/home/ann", "/xdg/sprayshop"},
      {"", "/xdg/", "/home/ann", "/xdg/sprayshop"},
      {"", "", "/home/ann", "/home/ann/.local/share/sprayshop"},
      {"", std::nullopt, "/home/ann", "/home/ann/.local/share/sprayshop"},
      {"", "not/absolute", "/home/ann", "/home/ann/.local/share/sprayshop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataDirectory::Resolve(c.overrideDir), c.expected);
  }
}

TEST(DataDirectory, PrepareCreatesAWritableDirectory) {
  test::TempDir tmp;
  // Starts non-empty to show that success clears the text.
  std::string error = "stale";
  ASSERT_TRUE(DataDirectory::Prepare(tmp / "a/b/sprayshop", &error));
  EXPECT_TRUE(Files::IsDirectory(tmp / "a/b/sprayshop"));
  EXPECT_TRUE(Files::ListFiles(tmp / "a/b/sprayshop").empty());  // the probe is gone
  EXPECT_EQ(error, "");
  EXPECT_TRUE(DataDirectory::Prepare(tmp / "a/b/sprayshop", &error));
}

TEST(DataDirectory, PrepareExplainsWhyADirectoryCannotBeUsed) {
  test::TempDir tmp;
  Files::WriteText(tmp / "file", "x");
  struct Case {
    std::string dir{};
    std::string says{};
  };
  // The first two fail because a regular file stands where a directory is needed, as the target or
  // as its parent.
  const std::vector<Case> cases = {
      {tmp / "file", "Cannot create the data directory " + (tmp / "file")},
      {tmp / "file/sub", "Cannot create the data directory " + (tmp / "file/sub")},
      {"/proc/self", "The data directory /proc/self is not writable"},  // not writable even for root
      {"", "No data directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    std::string error;
    EXPECT_FALSE(DataDirectory::Prepare(c.dir, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sp
