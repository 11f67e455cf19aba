// The small helpers the service interfaces declare beside their types.
#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/intent_bridge.h"

namespace sp {

AdSize AdSize::AnchoredAdaptivePortrait(int screenWidth) {
  // Adaptive anchored banners are about a sixth of a phone's width tall, within 50..90.
  const int w = std::max(screenWidth, 1);
  // A width of 360 gives a height of 60; 240 gives 40, raised to 50; 600 gives 100, cut to 90. A
  // zero or negative width counts as 1.
  return AdSize{w, std::clamp(w / 6, 50, 90)};
}

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissingPermission: return "UnavailableMissingPermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value that matches no enumerator above, such as one cast from an integer.
  return "UnavailableOther";
}

bool HasReservedAnalyticsPrefix(std::string_view name) {
  for (std::string_view prefix : {"firebase_", "google_", "ga_"}) {
    if (name.size() < prefix.size()) continue;
    bool same = true;
    // Only the name is lowered, since the prefixes are already lower case: "Firebase_x" matches
    // "firebase_". The unsigned char cast matters because tolower is undefined for negative
    // values.
    for (size_t i = 0; i < prefix.size() && same; ++i) same = char(std::tolower((unsigned char)name[i])) == prefix[i];
    if (same) return true;
  }
  return false;
}

bool IsValidAnalyticsEventName(std::string_view name) {
  // The test against 127 keeps out bytes that some locales count as letters, so only ASCII names
  // of 1 to 40 characters pass.
  if (name.empty() || name.size() > 40 || !std::isalpha((unsigned char)name[0]) || (unsigned char)name[0] > 127) return false;
  for (char c : name)
    if (!(std::isalnum((unsigned char)c) && (unsigned char)c < 128) && c != '_') return false;
  return !HasReservedAnalyticsPrefix(name);
}

std::string PercentEncode(std::string_view text) {
  std::string out;
  // Works byte by byte, so a UTF-8 "é" becomes %C3%A9 and a space %20. The separators "/", "?" and
  // "&" are encoded too, which suits one query value but would break a whole address.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) out += char(c);
    else out += fmt::format("%{:02X}", c);
  }
  return out;
}

bool IsValidPackageIdentifier(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  int names = 0;
  size_t start = 0;
  // The bound includes id.size() so that a trailing dot is caught: in "a.b." the last pass starts
  // at 4, finds an empty name and fails. After a normal last name, start is size + 1 and the loop
  // ends.
  while (start <= id.size()) {
    size_t end = id.find('.', start);
    if (end == std::string_view::npos) end = id.size();
    const std::string_view name = id.substr(start, end - start);
    if (name.empty()) return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(name[0])) return false;
    for (char c : name)
      if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    ++names;
    start = end + 1;
  }
  // At least two names are needed: "game" fails, "com.game" passes.
  return names >= 2;
}

std::string GooglePlayWebPage(const std::string& host) { return "https://" + host + "/store/apps/details?id="; }

}  // namespace sp
