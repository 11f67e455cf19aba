#pragma once
// Deployment settings (config/deployment.json beside the binary, or --config FILE).
#include <string>
#include <vector>

#include "platform/scene/fields_fwd.h"

namespace sp {

struct AdUnitIds {
  std::string sad;
  std::string iad;
  std::string rad;
  std::string bad;
  static void DescribeFields(Fields<AdUnitIds>& f);
};

struct StoreLinkSettings {
  std::string googlePlayWebHost{"play.google.com"};
  std::string transsionLauncherHost{"com.transsion.store.launcher"};
  std::string onstoreWebPage{"https://m.onestore.co.kr/mobilepoc/apps/appsDetail.omp?packageName="};  // the package id is appended
  static void DescribeFields(Fields<StoreLinkSettings>& f);
};

// How often full-screen ads may come; a publisher tunes them here without a build.
struct AdPacing {
  double interstitialGapSeconds{30};       // after any full-screen ad, before the next interstitial
  double appOpenMinBackgroundSeconds{30};  // a shorter trip to the background brings no app-open ad
  bool interstitialOnStepButtons{true};    // the workshop's and dress-up's step buttons may show one
  double rewardedLoadTimeoutSeconds{8};    // a reward dialog waits this long for a video, then says none came
};

struct DeploymentSettings {
  std::string packageIdentifier{"com.sprayshop.game"};
  std::string adsApplicationId;
  AdUnitIds adUnitIds;
  std::string consentTestDeviceId;
  std::string catalogueBaseUrl;  // may hold {assets}: the assets folder of this run
  std::vector<std::string> storeHosts;
  StoreLinkSettings storeLinks;
  AdPacing adPacing;  // read key by key: a bad value falls back to its default alone
  static void DescribeFields(Fields<DeploymentSettings>& f);

  static const DeploymentSettings& instance();
  static bool Load(const std::string& path);  // false, with errors in the log, leaves the defaults
  static void OverrideCatalogueBaseUrl(std::string url);  // --catalogue-url: this run only
};

}  // namespace sp
