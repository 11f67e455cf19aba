#pragma once
// Starting a view intent (a store app, or whatever handles a link) and opening web addresses.
#include <optional>
#include <string>
#include <string_view>

namespace sp {

struct Intent {
  std::string action{};   // "android.intent.action.VIEW"
  std::string data{};     // the parsed URI
  std::string package{};  // empty: any app that handles the data
  bool operator==(const Intent&) const = default;
};

class IntentBridge {
 public:
  static constexpr const char* ACTION_VIEW = "android.intent.action.VIEW";
  virtual ~IntentBridge() = default;
  // The Android side's error text when the activity cannot start; nothing on success.
  virtual std::optional<std::string> StartActivity(const Intent& intent) = 0;
};

std::string PercentEncode(std::string_view text);           // RFC 3986: all but unreserved characters
bool IsValidPackageIdentifier(std::string_view id);         // "com.example.game": two or more Java-style names
std::string GooglePlayWebPage(const std::string& host);  // the public details page; append the encoded package id

}  // namespace sp
