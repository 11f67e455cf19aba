#pragma once
// What the game may ask of the device: its language, the app's package identifier, opening a URL,
// where its data and the user's pictures live.
#include <optional>
#include <string>

namespace sp {

class Device {
 public:
  // The device's preferred language as a BCP 47 tag ("en-US", "zh-Hans-CN", "zh-TW", ...),
  // or the one given with SetLanguageOverride (the desktop --lang option).
  static std::string systemLanguage();
  static bool systemLanguageIsChinese();  // Chinese, Chinese Simplified or Chinese Traditional
  static void SetLanguageOverride(std::string tag);

  static const std::string& applicationIdentifier();
  static void SetApplicationIdentifier(std::string id);
  static bool OpenURL(const std::string& url);

  static const std::string& persistentDataPath();  // the data directory of this run
  static void SetPersistentDataPath(std::string path);  // false when the system cannot open it

  // The user's pictures folder on a desktop when it exists: XDG_PICTURES_DIR of
  // $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else ~/Pictures; "" when none.
  static std::string picturesDirectory();
  static void SetPicturesDirectoryOverride(std::optional<std::string> dir);  // tests: a folder, "" for none; nullopt: the user's
};

}  // namespace sp
