#pragma once
// The consent module and the mediation setters for tests: the test answers each request and
// sets what the module reports.
#include <optional>
#include <vector>

#include "platform/sdk/consent_sdk.h"
#include "platform/sdk/mediation_consent.h"

namespace sp {

class ScriptedConsentSdk : public ConsentSdk {
 public:
  void Update(const ConsentRequestParameters& parameters, Done done) override;
  void LoadAndShowConsentFormIfRequired(Done dismissed) override;
  void ShowPrivacyOptionsForm(Done dismissed) override;
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override { return requirement; }
  bool canRequestAds() const override { return canRequest; }
  void Reset() override { ++resets; }
  bool personalisedAdsAllowed() const override { return personalised; }
  bool measurementAllowed() const override { return measurement; }

  // Test side: each answers the oldest request of its kind at the next delivery.
  void CompleteUpdate(std::optional<FormError> error = std::nullopt);
  void CompleteForm(std::optional<FormError> error = std::nullopt);
  void CompletePrivacyForm(std::optional<FormError> error = std::nullopt);

  bool canRequest{false};
  PrivacyOptionsRequirementStatus requirement{PrivacyOptionsRequirementStatus::Unknown};
  bool personalised{true};
  bool measurement{true};
  std::vector<ConsentRequestParameters> updates{};
  std::vector<Done> pendingUpdates{};
  std::vector<Done> pendingForms{};
  std::vector<Done> pendingPrivacyForms{};
  int formRequests{0};
  int resets{0};
};

class ScriptedMediationConsent : public MediationConsent {
 public:
  void Set(const MediationConsentSetting& setting) override { settings.push_back(setting); }
  std::vector<MediationConsentSetting> settings{};
};

}  // namespace sp
