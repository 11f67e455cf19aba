// Device::picturesDirectory: the desktop's user folder for pictures, found the way xdg-user-dir
// finds it, so a saved photo lands where the player's file manager shows pictures.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/run_reset.h"
#include "platform/device/device.h"

namespace sp {

namespace {
std::optional<std::string> g_picturesOverride;
[[maybe_unused]] const bool kReset = RunReset::Add([] { g_picturesOverride.reset(); });

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path; "" when the file does not name one.
// A folder set to $HOME itself means the user turned it off.
std::string FromUserDirs(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.starts_with("$HOME")) value = home + value.substr(5);
    else if (!value.starts_with("/")) continue;
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value == home ? std::string("-") : value;
  }
  return "";
}
}  // namespace

void Device::SetPicturesDirectoryOverride(std::optional<std::string> dir) { g_picturesOverride = std::move(dir); }

std::string Device::picturesDirectory() {
  std::string dir;
  if (g_picturesOverride) {
    dir = *g_picturesOverride;
  } else {
    const std::string home = Env("HOME");
    if (home.empty()) return "";
    dir = FromUserDirs(home);
    if (dir == "-") return "";
    if (dir.empty()) dir = home + "/Pictures";
  }
  std::error_code ec;
  return !dir.empty() && std::filesystem::is_directory(dir, ec) ? dir : "";
}

}  // namespace sp
