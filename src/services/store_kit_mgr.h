#pragma once
// Bridge through which a native tracking-authorisation prompt reports its answer.
// On Android its requests do nothing; the desktop's prompt answers "true" at once.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sp {

class StoreKitMgr : public Behaviour {
 public:
  static StoreKitMgr& Instance();  // makes the object "StoreKitMgr" on first use; it outlives scene loads
  static void Reset();             // a new run makes a new bridge

  Event<bool> OnAuthorizationRequestDone;                               // isAuthorized
  void OnAppAuthorizationRequestDone(const std::string& isAuthorized);  // exactly "true" means allowed
  void GoToCommnet() {}
  void ShowAppDetail(const std::string& appid) { (void)appid; }
  void RequestTrackingAuthorization();

 protected:
  void OnDestroyed() override;
};

}  // namespace sp
