#include "platform/sdk/platform_services.h"

#include "platform/core/run_reset.h"
#include "platform/sdk/scripted_services.h"
#include "platform/sdk/service_queue.h"

namespace sp {

namespace {
PlatformServiceSet g_set;
[[maybe_unused]] const bool kReset = RunReset::Add([] { g_set = {}; });

// The boot installs this run's services; an engine made without the boot (a test of one part)
// gets the scripted ones, which answer nothing unless told, instead of a crash.
template <class T> T& Get(const std::unique_ptr<T>& p) {
  if (!p) ScriptedServices::Install();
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
