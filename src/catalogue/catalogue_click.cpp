/*
 * Passes a tap on to the store service first and then logs it.
 */
#include "catalogue/catalogue_click.h"

#include "platform/core/log.h"
#include "services/analytics_manager.h"
#include "services/android_tool.h"

namespace sp {

void CatalogueClick::Open(Platforms platform, const std::string& id, const std::string& address) {
  JumpMarket(platform, id);
  // Without a slash rfind() gives npos, and npos + 1 wraps to 0, so "a.png" is used whole and logs
  // "ad_a.png".
  if (!address.empty()) AnalyticsManager::LogEvent("ad_" + address.substr(address.rfind('/') + 1));
}

void CatalogueClick::JumpMarket(Platforms platform, const std::string& appPackage) {
  Log::Info("Store page of {} requested (platform {})", appPackage, int(platform));
  AndroidTool::JumpMarket(int(platform), appPackage);
}

}  // namespace sp
