/*
 * Keeps one process-wide settings record, which starts at the built-in defaults and is replaced
 * whole by a successful Load. Load parses the JSON text, lifts the ad pacing keys out first and
 * hands the rest to the field reader, along with a list for its errors. One collected error
 * rejects the file, while a bad pacing key costs only itself.
 */
#include "platform/device/deployment_settings.h"

#include "platform/core/log.h"
#include "platform/core/run_reset.h"
#include "platform/scene/fields.h"
#include "platform/storage/files.h"

namespace sp {

namespace {
DeploymentSettings g_settings;
// Must follow g_settings, so the record is built before the callback that assigns it is
// registered.
[[maybe_unused]] const bool kReset = RunReset::Add([] { g_settings = DeploymentSettings{}; });
}  // namespace

void AdUnitIds::DescribeFields(Fields<AdUnitIds>& f) {
  f.Field("sad", &AdUnitIds::sad).Field("iad", &AdUnitIds::iad).Field("rad", &AdUnitIds::rad).Field("bad", &AdUnitIds::bad);
}

void StoreLinkSettings::DescribeFields(Fields<StoreLinkSettings>& f) {
  f.Field("googlePlayWebHost", &StoreLinkSettings::googlePlayWebHost);
  f.Field("transsionLauncherHost", &StoreLinkSettings::transsionLauncherHost);
  f.Field("onstoreWebPage", &StoreLinkSettings::onstoreWebPage);
}

// adPacing has no entry here, since Load fills it through TakeAdPacing.
void DeploymentSettings::DescribeFields(Fields<DeploymentSettings>& f) {
  f.Field("packageIdentifier", &DeploymentSettings::packageIdentifier);
  f.Field("adsApplicationId", &DeploymentSettings::adsApplicationId);
  f.Field("adUnitIds", &DeploymentSettings::adUnitIds);
  f.Field("consentTestDeviceId", &DeploymentSettings::consentTestDeviceId);
  f.Field("catalogueBaseUrl", &DeploymentSettings::catalogueBaseUrl);
  f.Field("storeHosts", &DeploymentSettings::storeHosts);
  f.Field("storeLinks", &DeploymentSettings::storeLinks);
}

namespace {
// Takes the pacing keys out of `doc`, so the strict read below never sees them; each bad one is
// said once and keeps its default.
AdPacing TakeAdPacing(nlohmann::json& doc, const std::string& path) {
  AdPacing pacing;
  // A failed parse is not an object either, so Load can call this before checking for it.
  if (!doc.is_object()) return pacing;
  auto number = [&](const char* key, double& out, double lo, double hi) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    // Both ends count: with 0 to 3600, a gap of 3600 is taken, while 3601 or a quoted number warns
    // and keeps 30.
    if (it->is_number() && it->get<double>() >= lo && it->get<double>() <= hi) out = it->get<double>();
    else Log::Warning("{}: the deployment setting {} must be a number from {} to {}; the default {} is used.", path, key, lo, hi, out);
    doc.erase(it);
  };
  number("interstitialGapSeconds", pacing.interstitialGapSeconds, 0, 3600);
  number("appOpenMinBackgroundSeconds", pacing.appOpenMinBackgroundSeconds, 0, 86400);
  number("rewardedLoadTimeoutSeconds", pacing.rewardedLoadTimeoutSeconds, 1, 120);
  if (auto it = doc.find("interstitialOnStepButtons"); it != doc.end()) {
    if (it->is_boolean()) pacing.interstitialOnStepButtons = it->get<bool>();
    else Log::Warning("{}: the deployment setting interstitialOnStepButtons must be true or false; the default true is used.", path);
    doc.erase(it);
  }
  return pacing;
}
}  // namespace

const DeploymentSettings& DeploymentSettings::instance() { return g_settings; }

void DeploymentSettings::OverrideCatalogueBaseUrl(std::string url) { g_settings.catalogueBaseUrl = std::move(url); }

bool DeploymentSettings::Load(const std::string& path) {
  auto text = Files::ReadText(path);
  if (!text) {
    Log::Error("No deployment settings at {}; the built-in defaults are used.", path);
    return false;
  }
  // With exceptions off, bad JSON comes back as a discarded value, tested below.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  std::vector<std::string> errors;
  FieldReader r;
  r.file = path;
  r.objectPath = "settings";
  r.errors = &errors;
  // Filled apart from g_settings, so a rejected file leaves the current settings untouched.
  DeploymentSettings loaded;
  loaded.adPacing = TakeAdPacing(doc, path);
  if (doc.is_discarded()) errors.push_back(path + ": not valid JSON");
  else ReadRecord(doc, loaded, r);
  if (!errors.empty()) {
    for (auto& e : errors) Log::Error("{}", e);
    Log::Error("The deployment settings in {} are not used; the built-in defaults are.", path);
    return false;
  }
  // Overwrites the whole record, so OverrideCatalogueBaseUrl has to come after Load or its address
  // is lost.
  g_settings = loaded;
  return true;
}

}  // namespace sp
