/*
 * Creates a full set of scripted services, gives ownership to PlatformServices and keeps plain
 * typed pointers, through which a test can drive them.
 */
#include "platform/sdk/scripted_services.h"

#include "platform/sdk/platform_services.h"
#include "platform/sdk/scripted_ads_sdk.h"
#include "platform/sdk/scripted_consent_sdk.h"
#include "platform/sdk/scripted_store_services.h"

namespace sp {

namespace {
// Owns nothing: its pointers are good only while the set installed with them is in place.
ScriptedServices g_current;

template <class T> T* Keep(std::unique_ptr<T>& made) { return made.get(); }
}  // namespace

ScriptedServices ScriptedServices::Install() {
  auto ads = std::make_unique<ScriptedAdsSdk>();
  auto consent = std::make_unique<ScriptedConsentSdk>();
  auto mediation = std::make_unique<ScriptedMediationConsent>();
  auto analytics = std::make_unique<ScriptedAnalyticsSdk>();
  auto review = std::make_unique<ScriptedReviewSdk>();
  auto update = std::make_unique<ScriptedUpdateSdk>();
  auto tracking = std::make_unique<ScriptedTrackingPrompt>();
  auto intents = std::make_unique<ScriptedIntentBridge>();
  // The pointers must be read before the moves below, which leave these unique_ptrs null.
  ScriptedServices s{Keep(ads), Keep(consent), Keep(mediation), Keep(analytics), Keep(review), Keep(update), Keep(tracking), Keep(intents)};
  PlatformServices::Install({std::move(ads), std::move(consent), std::move(mediation), std::move(analytics), std::move(review),
                             std::move(update), std::move(tracking), std::move(intents)});
  g_current = s;
  return s;
}

ScriptedServices& ScriptedServices::current() { return g_current; }

}  // namespace sp
