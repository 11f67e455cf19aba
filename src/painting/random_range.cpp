#include "painting/random_range.h"

#include <random>

namespace sp {

namespace {
std::mt19937& Generator() {
  static std::mt19937 g{std::random_device{}()};
  return g;
}
}  // namespace

float RandomRange(float min, float max) {
  // An integer draw over a closed range keeps both ends reachable, unlike uniform_real_distribution.
  constexpr unsigned kSteps = 1u << 24;
  const unsigned k = std::uniform_int_distribution<unsigned>(0, kSteps)(Generator());
  return min + (max - min) * (float(k) / float(kSteps));
}

void SeedRandomRange(unsigned seed) { Generator().seed(seed); }

}  // namespace sp
