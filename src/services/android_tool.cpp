/*
 * Turns a store choice and a package name into a view intent for that store's page. The first
 * JumpMarket picks a store method, which hands a target app and an address prefix to the second
 * JumpMarket, where the id is checked and the intent started. When a start reports an error, that
 * method calls the next fallback, from the store's app to Google Play's app to its web page.
 */
#include "services/android_tool.h"

#include "platform/core/log.h"
#include "platform/device/deployment_settings.h"
#include "platform/sdk/platform_services.h"
#include "services/platforms.h"

namespace sp {

namespace {
// A bad id from the catalogue must not turn into some other link.
bool Checked(const std::string& appPackage) {
  if (IsValidPackageIdentifier(appPackage)) return true;
  Log::Warning("Store link not opened: \"{}\" is not a package identifier (names of letters, digits and _ joined by dots).", appPackage);
  return false;
}
}  // namespace

void AndroidTool::JumpMarket(int platform, const std::string& appPackage) {
  // Numbers below googlePlay, negatives included, also go to Google Play; a value that matches no
  // branch opens nothing.
  if (platform <= int(Platforms::googlePlay)) JumpGoogleplay(appPackage);
  else if (platform == int(Platforms::transsion)) JumpTranssion(appPackage);
  else if (platform == int(Platforms::amazon)) JumpAmazon(appPackage);
  else if (platform == int(Platforms::huawei)) JumpHuawei(appPackage);
  else if (platform == int(Platforms::onstore)) JumpOnstoreWeb(appPackage);
}

void AndroidTool::JumpGoogleplay(const std::string& appPackage) { JumpMarket(std::string(GOOGLE_MARKET), "market://details?id=", appPackage); }

void AndroidTool::JumpTranssion(const std::string& appPackage) {
  const std::string uri = "palmplay://" + DeploymentSettings::instance().storeLinks.transsionLauncherHost +
                          "/?entryType=AppDetail&detailType=SOFT&utm_source=pushsdk&_source=psh5&packageName=";
  JumpMarket(std::string(TRANSSION_MARKET), uri, appPackage);
}

void AndroidTool::JumpAmazon(const std::string& appPackage) { JumpMarket(std::string(AMAZON_MARKET), "amzn://apps/android?p=", appPackage); }
void AndroidTool::JumpHuawei(const std::string& appPackage) { JumpMarket(std::string(HUAWEI_MARKET), "market://details?id=", appPackage); }

void AndroidTool::JumpGoogleplayWeb(const std::string& appPackage) {
  JumpMarket(std::nullopt, GooglePlayWebPage(DeploymentSettings::instance().storeLinks.googlePlayWebHost), appPackage);
}

void AndroidTool::JumpOnstoreWeb(const std::string& appPackage) {
  JumpMarket(std::nullopt, DeploymentSettings::instance().storeLinks.onstoreWebPage, appPackage);
}

void AndroidTool::JumpMarket(const std::optional<std::string>& marketPackage, const std::string& marketUri, const std::string& appPackage) {
  Log::Info("{},{},{}", marketPackage.value_or(""), marketUri, appPackage);
  // Comes after the log line, so a refused id still shows up there; returning here also skips the
  // fallbacks, which would get the same id.
  if (!Checked(appPackage)) return;
  Intent intent;
  intent.action = IntentBridge::ACTION_VIEW;
  intent.data = marketUri + PercentEncode(appPackage);
  if (marketPackage) intent.package = *marketPackage;
  const std::optional<std::string> error = PlatformServices::intents().StartActivity(intent);
  if (!error) return;
  Log::Info("{}", *error);
  if (!marketPackage) return;  // the web page was the last resort
  // Fallbacks move one way only: a failed Huawei start tries Google Play, and a failure there
  // tries the web page, so the calls cannot loop.
  if (*marketPackage == GOOGLE_MARKET) JumpGoogleplayWeb(appPackage);
  else JumpGoogleplay(appPackage);
}

}  // namespace sp
