#include "services/analytics_manager.h"

#include <set>

#include "platform/core/log.h"
#include "platform/core/run_reset.h"
#include "platform/sdk/platform_services.h"

namespace sp {

namespace {
constexpr size_t kMaxNameLength = 40;
std::set<std::string> g_reported;  // raw names whose rewrite was logged this run

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool NameChar(char c) { return Letter(c) || (c >= '0' && c <= '9') || c == '_'; }
// Held only for its initialiser, which registers Reset during static initialisation.
[[maybe_unused]] const bool kReset = RunReset::Add(&AnalyticsManager::Reset);
}  // namespace

void AnalyticsManager::Init() {
  PlatformServices::analytics().CheckAndFixDependenciesAsync([](DependencyStatus status) {
    // May run on the SDK's thread: the log is all it touches.
    if (status == DependencyStatus::Available) {
      Log::Info("==============Firebase Available");
    } else {
      Log::Info("==============Could not resolve all Firebase dependencies");
      Log::Error("Could not resolve all Firebase dependencies: {}", DependencyStatusName(status));
    }
  });
}

std::string AnalyticsManager::SentEventName(std::string_view raw) {
  std::string name;
  for (char c : raw) name += NameChar(c) ? c : '_';
  // The prefix goes on before the cut, so it counts towards the 40: "2nd level" becomes
  // "2nd_level", then "e_2nd_level"; an empty name becomes "e_".
  if (name.empty() || !Letter(name[0]) || HasReservedAnalyticsPrefix(name)) name = "e_" + name;
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  return name;
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
  // No measurement consent (or none asked for yet where it is needed): the event goes nowhere.
  if (!PlatformServices::consent().measurementAllowed()) {
    Log::Info("{}", eventName);
    return;
  }
  const std::string sent = SentEventName(eventName);
  if (sent != eventName && g_reported.insert(eventName).second)
    Log::Warning("Analytics event name \"{}\" is not one the SDK accepts; it is sent as \"{}\".", eventName, sent);
  PlatformServices::analytics().LogEvent(sent);
  Log::Info("{}", eventName);
}

void AnalyticsManager::Reset() { g_reported.clear(); }

}  // namespace sp
