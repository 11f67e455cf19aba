/*
 * Gives service code its time and its chance draws, with the time taken from the engine clock
 * unless a pinned value replaces it.
 */
#include "platform/sdk/service_clock.h"

#include <optional>

#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace sp {

namespace {
struct Pinned {
  double utc{0};
  double engineAt{0};
};
std::optional<Pinned> g_pinned;
}  // namespace

double NowUtcSeconds() {
  // Pinned to 1000 at engine time 5, a read at engine time 12 gives 1007.
  if (g_pinned) return g_pinned->utc + (Time::unscaledTime() - g_pinned->engineAt);
  return Clock::nowSeconds();
}

void SetNowUtcSecondsForTests(double s) { g_pinned = Pinned{s, Time::unscaledTime()}; }
void ClearNowUtcOverride() { g_pinned.reset(); }

double DrawServiceChance() { return double(Random::ads().Range(0, 1 << 24)) / double(1 << 24); }

}  // namespace sp
