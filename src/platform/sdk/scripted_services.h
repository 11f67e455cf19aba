#pragma once
// Installs the scripted services for a test run and hands the test their controls.
namespace sp {

class ScriptedAdsSdk;
class ScriptedConsentSdk;
class ScriptedMediationConsent;
class ScriptedAnalyticsSdk;
class ScriptedReviewSdk;
class ScriptedUpdateSdk;
class ScriptedTrackingPrompt;
class ScriptedIntentBridge;

struct ScriptedServices {
  ScriptedAdsSdk* ads{nullptr};
  ScriptedConsentSdk* consent{nullptr};
  ScriptedMediationConsent* mediation{nullptr};
  ScriptedAnalyticsSdk* analytics{nullptr};
  ScriptedReviewSdk* review{nullptr};
  ScriptedUpdateSdk* update{nullptr};
  ScriptedTrackingPrompt* tracking{nullptr};
  ScriptedIntentBridge* intents{nullptr};

  static ScriptedServices Install();  // valid until the next Install
  static ScriptedServices& current();
};

}  // namespace sp
