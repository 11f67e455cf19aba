#include "platform/core/random.h"

#include <algorithm>
#include <string_view>

#include "platform/core/clock.h"

namespace sp {

namespace {
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// A stream's seed depends on its name only, so adding a stream never changes another's draws.
std::uint64_t StreamSeed(std::uint64_t runSeed, std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : name) h = (h ^ std::uint8_t(c)) * 0x100000001b3ull;
  return Mix(runSeed ^ Mix(h));
}

struct Streams {
  Random request{};
  Random effects{};
  Random ads{};
  Random catalogue{};
};

Streams& All() {
  static Streams s;
  return s;
}
}  // namespace

std::uint64_t Random::Next() {
  // splitmix64: small state, fast, and good enough for a game's draws
  m_state += 0x9e3779b97f4a7c15ull;
  return Mix(m_state);
}

std::uint64_t Random::Below(std::uint64_t bound) {
  // Rejecting the short top slice keeps every value equally likely.
  const std::uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    const std::uint64_t r = Next();
    if (r >= threshold) return r % bound;
  }
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
  return int(std::int64_t(min) + std::int64_t(Below(span)));
}

float Random::Range(float min, float max) {
  // An integer draw over a closed range keeps both ends reachable.
  constexpr std::uint64_t kSteps = 1u << 24;
  const std::uint64_t k = Below(kSteps + 1);
  if (k == kSteps) return max;
  const float v = min + (max - min) * (float(k) / float(kSteps));
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

Random& Random::request() { return All().request; }
Random& Random::effects() { return All().effects; }
Random& Random::ads() { return All().ads; }
Random& Random::catalogue() { return All().catalogue; }

void Random::Seed(std::uint64_t runSeed) {
  s_seed = runSeed;
  Streams& s = All();
  s.request = Random(StreamSeed(runSeed, "request"));
  s.effects = Random(StreamSeed(runSeed, "effects"));
  s.ads = Random(StreamSeed(runSeed, "ads"));
  s.catalogue = Random(StreamSeed(runSeed, "catalogue"));
}

void Random::Reset() { Seed(std::uint64_t(Clock::now())); }

}  // namespace sp
