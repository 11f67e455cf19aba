#pragma once
// Colour comparisons with a tolerance per channel, for pictures that pass through rendering.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/math.h"

namespace sp::test {

inline bool Near(Color a, Color b, float tolerance = 0.06f) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

// EXPECT_TRUE(test::ColorNear(seen, wanted)) prints both colours when they differ.
inline ::testing::AssertionResult ColorNear(Color actual, Color expected, float tolerance = 0.06f) {
  if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                       << "), wanted (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
                                       << expected.a << ") within " << tolerance;
}

}  // namespace sp::test
