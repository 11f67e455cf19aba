#include "services/google_in_app_review.h"

#include "platform/core/log.h"

namespace sp {

void GoogleInAppReview::StartReview() { StartTask(RequestReview()); }

Task GoogleInAppReview::RequestReview() {
  Log::Info("In-app review requested");
  co_return;
}

}  // namespace sp
