/*
 * Builds the desktop version of each platform service from the options and hands the whole set to
 * PlatformServices, which takes ownership.
 */
#include "platform/sdk/desktop_services.h"

#include "platform/sdk/desktop_ads_sdk.h"
#include "platform/sdk/desktop_consent_sdk.h"
#include "platform/sdk/desktop_store_services.h"
#include "platform/sdk/platform_services.h"

namespace sp {

void InstallDesktopServices(const DesktopServiceOptions& o) {
  auto consent = std::make_unique<DesktopConsentSdk>(o.consentRegion, o.dataDir);
  // Created before the ads and update services because both keep a plain pointer to it. Moving the
  // unique_ptr into Install leaves the object at the same address, so those pointers hold.
  auto intents = std::make_unique<DesktopIntentBridge>(o.headless);
  auto ads = std::make_unique<DesktopAdsSdk>(o.adsLatency, o.adsFill, DesktopAdsSdk::ReadCatalogue(o.catalogueDir, o.ownPackage), o.playWebHost,
                                             intents.get());
  auto update = std::make_unique<DesktopUpdateSdk>(o.updateAvailable, GooglePlayWebPage(o.playWebHost) + PercentEncode(o.ownPackage), intents.get());
  PlatformServices::Install({std::move(ads), std::move(consent), std::make_unique<DesktopMediationConsent>(),
                             std::make_unique<DesktopAnalyticsSdk>(o.dataDir + "/analytics.jsonl"), std::make_unique<DesktopReviewSdk>(),
                             std::move(update), std::make_unique<DesktopTrackingPrompt>(), std::move(intents)});
}

}  // namespace sp
