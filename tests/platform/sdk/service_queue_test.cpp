/*
 * Checks that ServiceQueue runs callbacks once they are due by Time, in posting order, and only
 * for living requesters.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/sdk/service_queue.h"

namespace sp {
namespace {

struct Queue : ::testing::Test {
  ServiceQueue q;
  // Time is shared state, so each test starts it afresh.
  void SetUp() override { Time::Reset(); }
};

TEST_F(Queue, DeliversWhatIsDueInPostingOrder) {
  std::vector<int> seen;
  q.Post([&] { seen.push_back(2); }, 0.5);
  q.Post([&] { seen.push_back(1); });
  q.Post([&] { seen.push_back(3); }, 0.5);
  q.Deliver();
  EXPECT_EQ(seen, (std::vector<int>{1}));
  Time::Advance(0.5f);
  q.Deliver();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(Queue, AnswerPostedWhileDeliveringWaitsForTheNextDelivery) {
  int n = 0;
  // The inner post has no delay, yet must wait, so a callback that reposts itself can't keep one
  // Deliver running forever.
  q.Post([&] { ++n, q.Post([&] { ++n; }); });
  q.Deliver();
  EXPECT_EQ(n, 1);
  q.Deliver();
  EXPECT_EQ(n, 2);
}

TEST_F(Queue, AnswerForAGoneRequesterIsDropped) {
  auto requester = std::make_shared<int>(0);
  bool reached = false;
  q.Post(std::weak_ptr<const void>(requester), [&] { reached = true; });
  requester.reset();
  q.Deliver();
  EXPECT_FALSE(reached);
  EXPECT_EQ(q.pending(), 0u);
}

}  // namespace
}  // namespace sp
