#pragma once

namespace sp {

void RegisterServiceComponents();  // GoogleInAppReview, StoreKitMgr

}  // namespace sp
