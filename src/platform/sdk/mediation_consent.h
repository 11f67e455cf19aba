#pragma once
// The consent setters of the mediation networks' adapters, as one call per setting.
#include <string>

namespace sp {

struct MediationConsentSetting {
  std::string network{};  // "AppLovin", "ironSource", ...
  std::string setting{};  // what the adapter's setter names
  std::string value{};    // as text: "true", "false", "1", ...
  bool operator==(const MediationConsentSetting&) const = default;
};

class MediationConsent {
 public:
  virtual ~MediationConsent() = default;
  virtual void Set(const MediationConsentSetting& setting) = 0;
};

}  // namespace sp
