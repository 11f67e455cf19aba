#include "services/store_kit_mgr.h"

#include "platform/core/run_reset.h"
#include "platform/core/scene_object.h"

namespace sp {

namespace {
Ref<StoreKitMgr> m_instance;
[[maybe_unused]] const bool kReset = RunReset::Add([] { m_instance = nullptr; });
}  // namespace

StoreKitMgr& StoreKitMgr::Instance() {
  if (!m_instance) m_instance = SceneObject::Create("StoreKitMgr")->AddComponent<StoreKitMgr>();
  return *m_instance;
}

void StoreKitMgr::OnAppAuthorizationRequestDone(const std::string& isAuthorized) {
  OnAuthorizationRequestDone.Raise(isAuthorized == "true");
}

void StoreKitMgr::OnDestroyed() {
  if (m_instance.get() == this) m_instance = nullptr;
}

}  // namespace sp
