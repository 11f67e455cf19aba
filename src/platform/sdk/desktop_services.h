#pragma once
// The desktop's platform services: house ads, a consent dialog that remembers its answer, review
// and update dialogs, analytics in a local file and store links through the system's URL opener.
#include <string>

namespace sp {

struct DesktopServiceOptions {
  bool headless{false};               // links are only logged
  double adsLatency{1};               // seconds an ad takes to load
  double adsFill{1};                  // share of loads that get an ad
  std::string consentRegion{"other"}; // "eea" needs consent
  bool updateAvailable{false};
  std::string dataDir{};
  std::string catalogueDir{};         // the sample catalogue: jsons/, imgs/
  std::string ownPackage{};           // this game, never advertised to itself
  std::string playWebHost{"play.google.com"};
};

void InstallDesktopServices(const DesktopServiceOptions& options);

}  // namespace sp
