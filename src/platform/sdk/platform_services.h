#pragma once
// The platform services of this run: one implementation of each, desktop or scripted, installed
// at boot. Game code reaches them here; none is ever missing (a fresh run installs all of them).
#include <memory>

#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/consent_sdk.h"
#include "platform/sdk/intent_bridge.h"
#include "platform/sdk/mediation_consent.h"
#include "platform/sdk/review_sdk.h"
#include "platform/sdk/tracking_prompt.h"
#include "platform/sdk/update_sdk.h"

namespace sp {

struct PlatformServiceSet {
  std::unique_ptr<AdsSdk> ads{};
  std::unique_ptr<ConsentSdk> consent{};
  std::unique_ptr<MediationConsent> mediation{};
  std::unique_ptr<AnalyticsSdk> analytics{};
  std::unique_ptr<ReviewSdk> review{};
  std::unique_ptr<UpdateSdk> update{};
  std::unique_ptr<TrackingPrompt> tracking{};
  std::unique_ptr<IntentBridge> intents{};
};

class PlatformServices {
 public:
  static void Install(PlatformServiceSet set);  // clears what the previous run left pending
  static AdsSdk& ads();
  static ConsentSdk& consent();
  static MediationConsent& mediation();
  static AnalyticsSdk& analytics();
  static ReviewSdk& review();
  static UpdateSdk& update();
  static TrackingPrompt& tracking();
  static IntentBridge& intents();
};

}  // namespace sp
