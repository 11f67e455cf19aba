/*
 * Answers the Device calls from SDL and from strings held for the process. Setters replace a
 * string outright; a language override that is not empty wins over SDL's locale list, and the
 * reset hook restores the starting values.
 */
#include <SDL2/SDL.h>

#include <cctype>

#include "platform/core/log.h"
#include "platform/core/run_reset.h"
#include "platform/device/device.h"

namespace sp {

namespace {
std::string g_override;
std::string g_identifier{"com.sprayshop.game"};
std::string g_dataPath;
[[maybe_unused]] const bool kReset = RunReset::Add([] {
  g_override.clear();
  g_identifier = "com.sprayshop.game";
  g_dataPath.clear();
});
}  // namespace

std::string Device::systemLanguage() {
  if (!g_override.empty()) return g_override;
  std::string tag;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null, so an empty list is skipped here.
    if (locales[0].language) {
      tag = locales[0].language;
      // "en" with "US" gives "en-US"; without a country the tag stays "en".
      if (locales[0].country) tag += std::string("-") + locales[0].country;
    }
    SDL_free(locales);
  }
  return tag.empty() ? "en" : tag;
}

bool Device::systemLanguageIsChinese() {
  std::string tag = systemLanguage();
  // tolower is undefined for negative char values, hence the cast.
  for (auto& c : tag) c = char(std::tolower(static_cast<unsigned char>(c)));
  // The separator keeps out longer codes that merely begin with zh.
  return tag == "zh" || tag.starts_with("zh-") || tag.starts_with("zh_");
}

const std::string& Device::persistentDataPath() { return g_dataPath; }
void Device::SetPersistentDataPath(std::string path) { g_dataPath = std::move(path); }

void Device::SetLanguageOverride(std::string tag) { g_override = std::move(tag); }
const std::string& Device::applicationIdentifier() { return g_identifier; }
void Device::SetApplicationIdentifier(std::string id) { g_identifier = std::move(id); }

bool Device::OpenURL(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Cannot open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace sp
