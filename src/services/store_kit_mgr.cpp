/*
 * Keeps one bridge in m_instance, made on demand, and turns the tracking prompt's text answer into
 * a bool event for its listeners.
 */
#include "services/store_kit_mgr.h"

#include "platform/core/run_reset.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/platform_services.h"

namespace sp {

namespace {
Ref<StoreKitMgr> m_instance;
[[maybe_unused]] const bool kReset = RunReset::Add(&StoreKitMgr::Reset);
}  // namespace

StoreKitMgr& StoreKitMgr::Instance() {
  if (!m_instance) m_instance = SceneObject::Create("StoreKitMgr")->AddComponent<StoreKitMgr>();
  return *m_instance;
}

void StoreKitMgr::Reset() { m_instance = nullptr; }

void StoreKitMgr::OnAppAuthorizationRequestDone(const std::string& isAuthorized) {
  OnAuthorizationRequestDone.Raise(isAuthorized == "true");
}

void StoreKitMgr::RequestTrackingAuthorization() {
  // The Ref is tested when the answer arrives, and a null one drops it.
  Ref<StoreKitMgr> self(this);
  PlatformServices::tracking().Request([self](std::string answer) {
    if (StoreKitMgr* bridge = self.get()) bridge->OnAppAuthorizationRequestDone(answer);
  });
}

void StoreKitMgr::OnDestroyed() {
  // Only the current bridge clears the pointer; another StoreKitMgr being destroyed leaves it
  // alone.
  if (m_instance.get() == this) m_instance = nullptr;
}

}  // namespace sp
