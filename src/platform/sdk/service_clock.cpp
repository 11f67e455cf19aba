#include "platform/sdk/service_clock.h"

#include <chrono>
#include <optional>
#include <random>

#include "platform/core/time.h"

namespace sp {

namespace {
struct Pinned {
  double utc{0};
  double engineAt{0};
};
std::optional<Pinned> g_pinned;
std::mt19937_64 g_chance{0x5eed5eedULL};
}  // namespace

double NowUtcSeconds() {
  if (g_pinned) return g_pinned->utc + (Time::unscaledTime() - g_pinned->engineAt);
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void SetNowUtcSecondsForTests(double s) { g_pinned = Pinned{s, Time::unscaledTime()}; }
void ClearNowUtcOverride() { g_pinned.reset(); }

double DrawServiceChance() { return std::uniform_real_distribution<double>(0.0, 1.0)(g_chance); }
void SeedServiceChance(uint64_t seed) { g_chance.seed(seed); }

}  // namespace sp
