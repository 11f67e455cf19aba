#include "catalogue/catalogue_click.h"

#include "platform/core/log.h"
#include "services/analytics_manager.h"

namespace sp {

void CatalogueClick::Open(Platforms platform, const std::string& id, const std::string& fileName) {
  JumpMarket(platform, id);
  if (!fileName.empty()) AnalyticsManager::LogEvent("ad_" + fileName);
}

void CatalogueClick::JumpMarket(Platforms platform, const std::string& appPackage) {
  Log::Info("Store page of {} requested (platform {})", appPackage, int(platform));
}

}  // namespace sp
