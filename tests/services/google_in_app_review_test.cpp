/*
 * Checks that a review is launched only when its request succeeded and the component that asked
 * still exists.
 */
#include "services/google_in_app_review.h"

#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/sdk/service_queue.h"
#include "services/services_fixture.h"

namespace sp {
namespace {

using StoreServices = ServicesFixture;

TEST_F(StoreServices, ReviewLaunchesOnlyAfterAFlowWithoutError) {
  Frame();
  game().ShowReview();
  s.review->CompleteRequest(ReviewErrorCode::Failure);
  Frame(2);
  EXPECT_TRUE(s.review->launched.empty());
  game().sceneObject().GetComponent<GoogleInAppReview>()->OpenReview();
  s.review->CompleteRequest(ReviewErrorCode::NoError);
  Frame(2);
  ASSERT_EQ(s.review->launched.size(), 1u);
  // The launched flow belongs to the second request, not to the failed one.
  EXPECT_EQ(s.review->launched[0].id, 2);
}

TEST_F(StoreServices, AnswerForADestroyedReviewerReachesNobody) {
  Frame();
  auto* o = SceneObject::Create("Reviewer");
  o->AddComponent<GoogleInAppReview>()->OpenReview();
  // Destroyed while its request is pending, so the answer arrives with no component left to launch
  // the review.
  SceneObject::DestroyNow(o);
  s.review->CompleteRequest(ReviewErrorCode::NoError);
  Frame(2);
  EXPECT_TRUE(s.review->launched.empty());
}

}  // namespace
}  // namespace sp
