/*
 * Checks how Device::picturesDirectory picks a folder from the user-dirs.dirs file, the home
 * directory and an override. FakeHome redirects the environment to a temporary home, and each test
 * fills that home before asking. The environment and the override belong to the whole process, so
 * both are put back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/temp_dir.h"
#include "platform/device/device.h"

namespace sp {
namespace {

// HOME and XDG_CONFIG_HOME pointed at a temporary home for one test, put back afterwards.
class FakeHome {
 public:
  // The old values are saved in the initialiser list, before the body changes them.
  // XDG_CONFIG_HOME is unset so that the lookup falls back to .config under the temporary home.
  FakeHome() : m_home(Get("HOME")), m_config(Get("XDG_CONFIG_HOME")) {
    ::setenv("HOME", dir.path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
  }
  ~FakeHome() {
    Put("HOME", m_home);
    Put("XDG_CONFIG_HOME", m_config);
  }
  void UserDirs(const std::string& text) {
    std::filesystem::create_directories(dir / ".config");
    std::ofstream(dir / ".config/user-dirs.dirs") << text;
  }
  void Folder(const std::string& name) { std::filesystem::create_directories(dir / name); }
  test::TempDir dir;

 private:
  // Copies the text, because a later setenv may invalidate the pointer from getenv. An unset
  // variable stays distinct from an empty one, so Put can unset it again.
  static std::optional<std::string> Get(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void Put(const char* name, const std::optional<std::string>& v) {
    if (v) ::setenv(name, v->c_str(), 1);
    else ::unsetenv(name);
  }
  std::optional<std::string> m_home;
  std::optional<std::string> m_config;
};

struct PicturesCase {
  const char* what;
  const char* userDirs;  // nullptr: no file
  const char* folder;    // made under the home; nullptr: none
  const char* expected;  // under the home; "" for none
};

TEST(PicturesDirectory, FoundTheWayTheDesktopNamesIt) {
  // A named folder that is missing gives no result even when ~/Pictures exists; that fallback
  // applies only when the file or the key is absent.
  const PicturesCase cases[] = {
      {"named in user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder", "Bilder"},
      {"named but missing", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Pictures", ""},
      {"no file: ~/Pictures", nullptr, "Pictures", "Pictures"},
      {"no file and no ~/Pictures", nullptr, nullptr, ""},
      {"a file without the key", "# nothing\n", "Pictures", "Pictures"},
      {"turned off by naming $HOME", "XDG_PICTURES_DIR=\"$HOME/\"\n", "Pictures", ""},
  };
  for (const auto& c : cases) {
    // A new home per case, so folders and files from one row cannot satisfy the next.
    FakeHome home;
    if (c.userDirs) home.UserDirs(c.userDirs);
    if (c.folder) home.Folder(c.folder);
    // An empty expected value means no directory at all, not the home itself.
    const std::string want = *c.expected ? home.dir / c.expected : "";
    EXPECT_EQ(Device::picturesDirectory(), want) << c.what;
  }
}

TEST(PicturesDirectory, AnAbsolutePathAndTheOverride) {
  FakeHome home;
  test::TempDir elsewhere;
  // The trailing slash is written on purpose: the result has to come back without it.
  home.UserDirs("XDG_PICTURES_DIR=\"" + elsewhere.path() + "/\"\n");
  EXPECT_EQ(Device::picturesDirectory(), elsewhere.path());
  // An empty string is an override in its own right and gives no directory. Only nullopt removes
  // the override, after which the user-dirs.dirs entry counts again.
  Device::SetPicturesDirectoryOverride("");
  EXPECT_EQ(Device::picturesDirectory(), "") << "tests turn the copy off";
  Device::SetPicturesDirectoryOverride(home.dir.path());
  EXPECT_EQ(Device::picturesDirectory(), home.dir.path());
  Device::SetPicturesDirectoryOverride(std::nullopt);
  EXPECT_EQ(Device::picturesDirectory(), elsewhere.path());
}

}  // namespace
}  // namespace sp
