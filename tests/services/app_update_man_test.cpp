/*
 * Checks that AppUpdateMan starts an update only after a successful info request that reports one
 * available. UpdateApp sends the request, the scripted service answers it, and a few frames let
 * the component act on the answer.
 */
#include "services/app_update_man.h"

#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/sdk/service_queue.h"
#include "services/services_fixture.h"

namespace sp {
namespace {

using StoreServices = ServicesFixture;

TEST_F(StoreServices, UpdateStartsOnlyWhenOneIsAvailable) {
  const std::pair<UpdateAvailability, size_t> cases[] = {{UpdateAvailability::UpdateNotAvailable, 0},
                                                         {UpdateAvailability::DeveloperTriggeredUpdateInProgress, 0},
                                                         {UpdateAvailability::Unknown, 0},
                                                         {UpdateAvailability::UpdateAvailable, 1}};
  Frame();  // the main scene's AppUpdateMan asks on its first frame
  auto* update = game().sceneObject().GetComponent<AppUpdateMan>();
  ASSERT_TRUE(update);
  // Answers the scene's own first request, so that it cannot be confused with those made in the
  // loop.
  s.update->CompleteInfo(true, UpdateAvailability::UpdateNotAvailable);
  Frame(2);
  for (auto [availability, starts] : cases) {
    s.update->started.clear();
    update->UpdateApp();
    s.update->CompleteInfo(true, availability);
    Frame(3);
    ASSERT_EQ(s.update->started.size(), starts) << int(availability);
  }
  // Reads what the last loop pass left behind, so UpdateAvailable must remain the final case.
  EXPECT_TRUE(s.update->started[0].immediate);
  EXPECT_FALSE(s.update->started[0].allowAssetPackDeletion);
  s.update->started.clear();
  update->UpdateApp();
  // The availability alone would allow a start; the failed request must override it.
  s.update->CompleteInfo(false, UpdateAvailability::UpdateAvailable);
  Frame(3);
  EXPECT_TRUE(s.update->started.empty()) << "a failed request starts nothing";
}

}  // namespace
}  // namespace sp
