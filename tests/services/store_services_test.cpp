/*
 * Covers the smaller store services together: app updates, reviews, the tracking answer and
 * notification times. The first three follow one pattern, in which a component sends a request,
 * the test completes it through the scripted service, and frames run before the result is checked.
 * The notification test is pure date arithmetic and needs no game.
 */
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "services/app_update_man.h"
#include "services/google_in_app_review.h"
#include "services/notification_manager.h"
#include "services/services_fixture.h"
#include "services/store_kit_mgr.h"
#include "platform/sdk/service_queue.h"

namespace sp {
namespace {

using StoreServices = ServicesFixture;

// Goes through the availability values in turn, then repeats the one that allows a start with a
// request that failed.
TEST_F(StoreServices, UpdateStartsOnlyWhenOneIsAvailable) {
  const std::pair<UpdateAvailability, size_t> cases[] = {{UpdateAvailability::UpdateNotAvailable, 0},
                                                         {UpdateAvailability::DeveloperTriggeredUpdateInProgress, 0},
                                                         {UpdateAvailability::Unknown, 0},
                                                         {UpdateAvailability::UpdateAvailable, 1}};
  Frame();  // the main scene's AppUpdateMan asks on its first frame
  auto* update = game().sceneObject().GetComponent<AppUpdateMan>();
  ASSERT_TRUE(update);
  // The scene's own request is settled first, so each later answer belongs to the UpdateApp call
  // just before it.
  s.update->CompleteInfo(true, UpdateAvailability::UpdateNotAvailable);
  Frame(2);
  for (auto [availability, starts] : cases) {
    // Keeps the count to one request; starts from an earlier pass would otherwise be included.
    s.update->started.clear();
    update->UpdateApp();
    s.update->CompleteInfo(true, availability);
    Frame(3);
    ASSERT_EQ(s.update->started.size(), starts) << int(availability);
  }
  // Only the last case starts anything, so reordering the list would leave started empty here.
  EXPECT_TRUE(s.update->started[0].immediate);
  EXPECT_FALSE(s.update->started[0].allowAssetPackDeletion);
  s.update->started.clear();
  update->UpdateApp();
  s.update->CompleteInfo(false, UpdateAvailability::UpdateAvailable);
  Frame(3);
  EXPECT_TRUE(s.update->started.empty()) << "a failed request starts nothing";
}

// The first request comes through ShowReview and fails; the second is made on the component itself
// and succeeds. One launch carrying the second request's id shows that the failure left nothing
// behind.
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
  EXPECT_EQ(s.review->launched[0].id, 2);
}

// The request outlives the object that made it. Its later success must not reach the destroyed
// component or cause a launch.
TEST_F(StoreServices, AnswerForADestroyedReviewerReachesNobody) {
  Frame();
  auto* o = SceneObject::Create("Reviewer");
  o->AddComponent<GoogleInAppReview>()->OpenReview();
  SceneObject::DestroyNow(o);
  s.review->CompleteRequest(ReviewErrorCode::NoError);
  Frame(2);
  EXPECT_TRUE(s.review->launched.empty());
}

TEST_F(StoreServices, TrackingAnswerIsTrueOnlyForExactlyTrue) {
  std::vector<bool> heard;
  StoreKitMgr& bridge = StoreKitMgr::Instance();
  EXPECT_EQ(&bridge, &StoreKitMgr::Instance()) << "one bridge";
  bridge.OnAuthorizationRequestDone.Add(this, [&](bool a) { heard.push_back(a); });
  // Calls the bridge directly, so these four answers are heard without running a frame.
  for (const char* text : {"true", "True", "false", ""}) bridge.OnAppAuthorizationRequestDone(text);
  EXPECT_EQ(heard, (std::vector<bool>{true, false, false, false}));
  bridge.RequestTrackingAuthorization();
  ASSERT_EQ(s.tracking->pending.size(), 1u);
  auto answer = s.tracking->pending[0];
  // Takes the path of a real request instead: the pending callback is posted to the queue, and
  // Frame delivers it.
  ServiceQueue::instance().Post([answer] { answer("true"); });
  Frame();
  EXPECT_EQ(heard.back(), true);
  // Without this the shared bridge would keep a callback that refers to the destroyed vector.
  bridge.OnAuthorizationRequestDone.Remove(this);
}

TEST(NotificationManager, NextLocalOccurrenceOfTheTimeOfDay) {
  std::tm at{};
  at.tm_year = 125, at.tm_mon = 5, at.tm_mday = 30, at.tm_hour = 7, at.tm_isdst = -1;  // 2025-06-30 07:00 local
  const std::time_t seven = std::mktime(&at);
  auto local = [](std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
  };
  const std::tm today = local(NotificationManager::ConvertIntToDatetime(8, 30, seven));
  EXPECT_EQ(today.tm_mday, 30);
  EXPECT_EQ(today.tm_hour, 8);
  EXPECT_EQ(today.tm_min, 30);
  // Counted from 08:30 itself: 0 is the exact minute, 1 is 08:31 and 600 is 18:30. All three move
  // to the next day, which here also crosses into a new month.
  for (int minutesPast : {0, 1, 600}) {
    const std::tm next = local(NotificationManager::ConvertIntToDatetime(8, 30, seven + 5400 + minutesPast * 60));
    EXPECT_EQ(next.tm_mon, 6) << "tomorrow is July 1st";
    EXPECT_EQ(next.tm_mday, 1);
    EXPECT_EQ(next.tm_hour, 8);
  }
}

}  // namespace
}  // namespace sp
