#pragma once
// The consent module of the ads SDK: the consent information update, the consent form, the
// privacy options form and what they leave behind. Completions arrive on the frame thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sp {

struct FormError {
  std::string message{};
};

enum class DebugGeography { Disabled, EEA, NotEEA };
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent{false};
  DebugGeography debugGeography{DebugGeography::Disabled};
  std::vector<std::string> testDeviceHashedIds{};
};

enum class PrivacyOptionsRequirementStatus { NotRequired, Required, Unknown };

class ConsentSdk {
 public:
  using Done = std::function<void(std::optional<FormError>)>;
  virtual ~ConsentSdk() = default;
  virtual void Update(const ConsentRequestParameters& parameters, Done done) = 0;
  virtual void LoadAndShowConsentFormIfRequired(Done dismissed) = 0;
  virtual void ShowPrivacyOptionsForm(Done dismissed) = 0;
  virtual PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const = 0;
  virtual bool canRequestAds() const = 0;
  virtual void Reset() = 0;  // forgets the stored consent
  // What the stored answer allows. Both false where consent is needed and not (yet) given.
  virtual bool personalisedAdsAllowed() const = 0;
  virtual bool measurementAllowed() const = 0;
};

}  // namespace sp
