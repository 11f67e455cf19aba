#pragma once
// The desktop's consent module: the region comes from the command line, the answer is kept in
// consent.json in the data directory, and the consent form and privacy options are dialogs.
#include <memory>
#include <string>

#include "platform/sdk/consent_sdk.h"
#include "platform/sdk/mediation_consent.h"

namespace sp {

class SceneObject;

class DesktopConsentSdk : public ConsentSdk {
 public:
  DesktopConsentSdk(std::string region, std::string dataDir);
  void Update(const ConsentRequestParameters& parameters, Done done) override;
  void LoadAndShowConsentFormIfRequired(Done dismissed) override;
  void ShowPrivacyOptionsForm(Done dismissed) override;
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override;
  bool canRequestAds() const override;
  void Reset() override;
  bool personalisedAdsAllowed() const override;
  bool measurementAllowed() const override;

 private:
  enum class Status { Unknown, NotRequired, Required, Obtained };
  void Load();
  void SetAside() const;  // a consent.json that is not an answer
  void Save() const;
  void ShowConsentDialog(Done dismissed);
  void BuildConsentDialog(SceneObject* root, std::shared_ptr<Done> dismissed);
  void ShowPrivacyDialog(bool fromConsent, std::shared_ptr<Done> dismissed);
  void Answer(bool personalised, bool measurement, const std::shared_ptr<Done>& dismissed);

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
