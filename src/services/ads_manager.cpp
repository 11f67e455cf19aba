#include "services/ads_manager.h"

#include "platform/core/log.h"
#include "platform/core/run_reset.h"

namespace sp {

namespace {
[[maybe_unused]] const bool kReset = RunReset::Add([] { AdsManager::instance() = AdsManager{}; });
}

AdsManager& AdsManager::instance() {
  static AdsManager* ads = new AdsManager();  // never released, like the SDK it fronts
  return *ads;
}

void AdsManager::Init(bool isAuthorized) {
  if (isInit) return;
  isInit = true;
  Log::Info("Ads manager started (tracking authorised: {})", isAuthorized);
}

void AdsManager::OnAppActive(bool pause) { (void)pause; }

void AdsManager::Update() {
  // After a full-screen ad closes (state 2) the state runs 3..50 and returns to 0.
  if (adState > 1) adState = adState + 1 > 50 ? 0 : adState + 1;
}

// The interstitial itself comes with the ads work; the level flow already asks for it here.
void AdsManager::LoadIad() {}

}  // namespace sp
