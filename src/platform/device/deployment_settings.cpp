/*
 * Reads deployment settings from a JSON file into one process-wide record that callers see through
 * instance(). The DescribeFields methods bind JSON names to members for the reader. Load takes a
 * file whole or not at all, and success replaces the whole record, so OverrideCatalogueBaseUrl has
 * to be called after it to last.
 */
#include "platform/device/deployment_settings.h"

#include "platform/core/log.h"
#include "platform/core/run_reset.h"
#include "platform/scene/fields.h"
#include "platform/storage/files.h"

namespace sp {

namespace {
DeploymentSettings g_settings;
// Assigned in place, so references from instance() stay valid and show the defaults again.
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

void DeploymentSettings::DescribeFields(Fields<DeploymentSettings>& f) {
  f.Field("packageIdentifier", &DeploymentSettings::packageIdentifier);
  f.Field("adsApplicationId", &DeploymentSettings::adsApplicationId);
  f.Field("adUnitIds", &DeploymentSettings::adUnitIds);
  f.Field("consentTestDeviceId", &DeploymentSettings::consentTestDeviceId);
  f.Field("catalogueBaseUrl", &DeploymentSettings::catalogueBaseUrl);
  f.Field("storeHosts", &DeploymentSettings::storeHosts);
  f.Field("storeLinks", &DeploymentSettings::storeLinks);
}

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
  // Filled apart from g_settings, so a file with one bad field changes nothing in use.
  DeploymentSettings loaded;
  if (doc.is_discarded()) errors.push_back(path + ": not valid JSON");
  else ReadRecord(doc, loaded, r);
  // One error rejects the file, but all those collected are logged first.
  if (!errors.empty()) {
    for (auto& e : errors) Log::Error("{}", e);
    Log::Error("The deployment settings in {} are not used; the built-in defaults are.", path);
    return false;
  }
  g_settings = loaded;
  return true;
}

}  // namespace sp
