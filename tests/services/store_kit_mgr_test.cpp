/*
 * Checks how StoreKitMgr turns the text of a tracking answer into a bool for its listeners.
 */
#include "services/store_kit_mgr.h"

#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/sdk/service_queue.h"
#include "services/services_fixture.h"

namespace sp {
namespace {

using StoreServices = ServicesFixture;

TEST_F(StoreServices, TrackingAnswerIsTrueOnlyForExactlyTrue) {
  std::vector<bool> heard;
  StoreKitMgr& bridge = StoreKitMgr::Instance();
  EXPECT_EQ(&bridge, &StoreKitMgr::Instance()) << "one bridge";
  bridge.OnAuthorizationRequestDone.Add(this, [&](bool a) { heard.push_back(a); });
  // The comparison is exact and case-sensitive, so "True" counts as a refusal.
  for (const char* text : {"true", "True", "false", ""}) bridge.OnAppAuthorizationRequestDone(text);
  EXPECT_EQ(heard, (std::vector<bool>{true, false, false, false}));
  bridge.RequestTrackingAuthorization();
  ASSERT_EQ(s.tracking->pending.size(), 1u);
  auto answer = s.tracking->pending[0];
  // The answer goes through the service queue and is heard once a frame runs.
  ServiceQueue::instance().Post([answer] { answer("true"); });
  Frame();
  EXPECT_EQ(heard.back(), true);
  // The listener captures a local vector, while the bridge is shared and outlives this test.
  bridge.OnAuthorizationRequestDone.Remove(this);
}

}  // namespace
}  // namespace sp
