#pragma once
// The desktop's consent module: the region comes from the command line, the answer is kept in
// consent.json in the data directory, and the consent form and privacy options are dialogs.
#include <string>

#include "platform/sdk/consent_sdk.h"
#include "platform/sdk/mediation_consent.h"

namespace sp {

class DesktopConsentSdk : public ConsentSdk {
 public:
  DesktopConsentSdk(std::string region, std::string dataDir);
  void Update(const ConsentRequestParameters& parameters, Done done) override;
  void LoadAndShowConsentFormIfRequired(Done dismissed) override;
  void ShowPrivacyOptionsForm(Done dismissed) override;
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override;
  bool canRequestAds() const override;
  void Reset() override;
  bool personalisedAds() const { return m_status == Status::NotRequired || m_personalised; }  // no consent needed here, or given

 private:
  enum class Status { Unknown, NotRequired, Required, Obtained };
  void Load();
  void Save() const;
  void ShowConsentDialog(Done dismissed);
  void ShowPrivacyDialog(bool fromConsent, Done dismissed);

  std::string m_region{"other"};
  std::string m_path{};
  std::string m_storedRegion{};
  Status m_status{Status::Unknown};
  bool m_personalised{false};
  bool m_measurement{false};
};

class DesktopMediationConsent : public MediationConsent {
 public:
  void Set(const MediationConsentSetting&) override {}  // no mediation networks on the desktop
};

}  // namespace sp
