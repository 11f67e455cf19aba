#include "platform/sdk/platform_services.h"

#include <cassert>

#include "platform/sdk/service_queue.h"

namespace sp {

namespace {
PlatformServiceSet g_set;

template <class T> T& Get(const std::unique_ptr<T>& p) {
  assert(p && "PlatformServices::Install runs at boot, before any service is used");
  return *p;
}
}  // namespace

void PlatformServices::Install(PlatformServiceSet set) {
  ServiceQueue::instance().Clear();
  g_set = std::move(set);
}

AdsSdk& PlatformServices::ads() { return Get(g_set.ads); }
ConsentSdk& PlatformServices::consent() { return Get(g_set.consent); }
MediationConsent& PlatformServices::mediation() { return Get(g_set.mediation); }
AnalyticsSdk& PlatformServices::analytics() { return Get(g_set.analytics); }
ReviewSdk& PlatformServices::review() { return Get(g_set.review); }
UpdateSdk& PlatformServices::update() { return Get(g_set.update); }
TrackingPrompt& PlatformServices::tracking() { return Get(g_set.tracking); }
IntentBridge& PlatformServices::intents() { return Get(g_set.intents); }

}  // namespace sp
