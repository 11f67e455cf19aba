/*
 * Registers the review and store-kit behaviours with the component registry, each under its class
 * name as a string.
 */
#include "services/service_components.h"

#include "platform/scene/component_registry.h"
#include "services/google_in_app_review.h"
#include "services/store_kit_mgr.h"

namespace sp {

void RegisterServiceComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<GoogleInAppReview>("GoogleInAppReview");
  r.Register<StoreKitMgr>("StoreKitMgr");
}

}  // namespace sp
