/*
 * Runs the store's review flow as one task with two waits: it requests a ReviewInfo, then launches
 * the flow with it. Both callbacks write into a shared Flow that the task polls once a frame.
 */
#include "services/google_in_app_review.h"

#include <memory>

#include "platform/sdk/platform_services.h"

namespace sp {

void GoogleInAppReview::OpenReview() { StartTask(IEReview()); }

Task GoogleInAppReview::IEReview() {
  struct Flow {
    bool requested{false};
    ReviewErrorCode error{ReviewErrorCode::NoError};
    ReviewInfo info{};
    bool launched{false};
  };
  // The SDK answers into this; once the task ends (its object hidden or destroyed) nothing does.
  auto flow = std::make_shared<Flow>();
  std::weak_ptr<Flow> into = flow;
  ReviewSdk& reviewManager = PlatformServices::review();
  reviewManager.RequestReviewFlow([into](ReviewErrorCode error, ReviewInfo info) {
    if (auto f = into.lock()) f->requested = true, f->error = error, f->info = info;
  });
  while (!flow->requested) co_await NextFrame();
  // A failed request ends the task quietly: nothing is launched and the caller is not told.
  if (flow->error != ReviewErrorCode::NoError) co_return;
  reviewManager.LaunchReviewFlow(flow->info, [into] {
    if (auto f = into.lock()) f->launched = true;
  });
  while (!flow->launched) co_await NextFrame();
}

}  // namespace sp
