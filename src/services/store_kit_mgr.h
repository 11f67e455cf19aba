#pragma once
// Bridge through which a native tracking-authorisation prompt reports its answer.
// On Android and the desktop its requests do nothing.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sp {

class StoreKitMgr : public Behaviour {
 public:
  static StoreKitMgr& Instance();  // makes the object "StoreKitMgr" on first use; it outlives scene loads

  Event<bool> OnAuthorizationRequestDone;                       // isAuthorized
  void OnAppAuthorizationRequestDone(const std::string& isAuthorized);  // "true" means allowed
  void GoToCommnet() {}
  void ShowAppDetail(const std::string& appid) { (void)appid; }
  void RequestTrackingAuthorization() {}

 protected:
  void OnDestroyed() override;
};

}  // namespace sp
