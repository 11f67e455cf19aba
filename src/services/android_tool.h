#pragma once
// Opens an app's page in a store: the store's own app first, then Google Play, then the Google
// Play web page. Every call returns at once and reports nothing to the caller.
#include <optional>
#include <string>

namespace sp {

class AndroidTool {
 public:
  static constexpr const char* GOOGLE_MARKET = "com.android.vending";
  static constexpr const char* TRANSSION_MARKET = "com.transsnet.store";
  static constexpr const char* AMAZON_MARKET = "com.amazon.venezia";
  static constexpr const char* HUAWEI_MARKET = "com.huawei.appmarket";

  static void JumpMarket(int platform, const std::string& appPackage);  // a Platforms value
  static void JumpGoogleplay(const std::string& appPackage);
  static void JumpTranssion(const std::string& appPackage);
  static void JumpAmazon(const std::string& appPackage);
  static void JumpHuawei(const std::string& appPackage);
  static void JumpGoogleplayWeb(const std::string& appPackage);
  static void JumpOnstoreWeb(const std::string& appPackage);
  static void JumpMarket(const std::optional<std::string>& marketPackage, const std::string& marketUri, const std::string& appPackage);
};

}  // namespace sp
