/*
 * Pins down how the random streams are seeded and what Range returns. One Random::Seed call
 * restarts the request, effects, ads and catalogue streams together, and draws from one must not
 * move another. The seed and streams are shared static state, so the stream tests call Seed before
 * drawing; the range tests use a Random of their own with a fixed seed and repeat exactly.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"

namespace sp {
namespace {

// The stream is taken by reference, so the draws advance the caller's stream and a second call
// continues where the first stopped.
std::vector<int> Draws(Random& r, int n, int min = 0, int max = 1000000) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Range(min, max));
  return out;
}

TEST(RandomStreams, TheSameSeedGivesTheSameDrawsInEveryStream) {
  Random::Seed(42);
  const std::vector<std::vector<int>> first{Draws(Random::request(), 20), Draws(Random::effects(), 20), Draws(Random::ads(), 20),
                                            Draws(Random::catalogue(), 20)};
  Random::Seed(42);
  const std::vector<std::vector<int>> again{Draws(Random::request(), 20), Draws(Random::effects(), 20), Draws(Random::ads(), 20),
                                            Draws(Random::catalogue(), 20)};
  EXPECT_EQ(first, again);
  EXPECT_EQ(Random::seed(), 42u);
  // Twenty draws out of a million values would not match by chance, so an equal pair means shared
  // state or a shared seed.
  for (size_t a = 0; a < first.size(); ++a)
    for (size_t b = a + 1; b < first.size(); ++b) EXPECT_NE(first[a], first[b]) << "streams " << a << " and " << b << " are one stream";
  Random::Seed(43);
  EXPECT_NE(Draws(Random::request(), 20), first[0]);
}

TEST(RandomStreams, CosmeticDrawsLeaveTheBuyersRequestAlone) {
  Random::Seed(7);
  const std::vector<int> request = Draws(Random::request(), 3, 0, 10);
  Random::Seed(7);
  std::vector<int> withEffects;
  for (int i = 0; i < 3; ++i) {
    // The other streams advance unevenly, with 1, 51 and then 101 effects draws, so any shared
    // state would shift the request draws.
    for (int k = 0; k < 50 * i + 1; ++k) Random::effects().Range(0.0f, 1.0f);
    Random::ads().Range(0, 5);
    Random::catalogue().Range(-1.0f, 1.0f);
    withEffects.push_back(Random::request().Range(0, 10));
  }
  EXPECT_EQ(withEffects, request);
}

TEST(RandomRange, IntegerDrawsStayBelowTheUpperBound) {
  struct Case {
    int min, max;
  };
  Random r(3);
  // The span from INT_MIN to INT_MAX does not fit in an int, so computing max - min in int would
  // overflow. The case {0, 1} can give only 0.
  for (const Case c : {Case{0, 1}, Case{4, 10}, Case{-3, 2}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 2, INT_MAX}}) {
    for (int i = 0; i < 5000; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
    }
  }
  EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower end";
  // A reversed integer range gives its first argument; the float overload accepts both orders
  // instead.
  EXPECT_EQ(r.Range(7, 3), 7);
}

TEST(RandomRange, IntegerDrawsAreEvenlySpread) {
  Random r(11);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 60000; ++i) ++counts[size_t(r.Range(4, 10) - 4)];
  // Each of the 6 values expects 60000 / 6 = 10000 hits with a standard deviation of about 91, so
  // 500 is a wide margin.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST(RandomRange, FloatDrawsStayInsideTheRangeWhicheverWayItIsGiven) {
  Random r(1);
  // Both start at the opposite end of the range, so the first draws replace them.
  float low = 3, high = 2;
  for (int i = 0; i < 20000; ++i) {
    for (float v : {r.Range(2.0f, 3.0f), r.Range(3.0f, 2.0f)}) {
      ASSERT_GE(v, 2);
      ASSERT_LE(v, 3);
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  EXPECT_LT(low, 2.001f) << "the whole range is used";
  EXPECT_GT(high, 2.999f);
  EXPECT_EQ(r.Range(5.0f, 5.0f), 5.0f);
}

TEST(RandomReset, EachEngineSeedsTheStreamsFromTheClock) {
  Random::Seed(99);
  Engine engine;
  // Converting to double first keeps the difference from wrapping. The earlier seed of 99 would
  // fail here if the engine left it in place.
  EXPECT_NEAR(double(Random::seed()), double(Clock::now()), 2);
}

}  // namespace
}  // namespace sp
