/*
 * Registers three service behaviours by class name: the two that RegisterServiceComponents also
 * registers, under the same strings, and AppUpdateMan besides.
 */
#include "services/services_components.h"

#include "platform/scene/component_registry.h"
#include "services/app_update_man.h"
#include "services/google_in_app_review.h"
#include "services/store_kit_mgr.h"

namespace sp {

void RegisterServicesComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<AppUpdateMan>("AppUpdateMan");
  r.Register<GoogleInAppReview>("GoogleInAppReview");
  r.Register<StoreKitMgr>("StoreKitMgr");
}

}  // namespace sp
