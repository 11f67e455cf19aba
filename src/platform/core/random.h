#pragma once
// Random draws. The game draws from named streams that all derive from one run seed, so a run
// repeats with the same --seed, and a cosmetic draw (a droplet) never shifts a rule's (the buyer's
// request). The generator and the range mapping are our own, so every platform draws the same.
#include <cstdint>

namespace sp {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : m_state(seed) {}

  int Range(int min, int max);        // min..max-1; min when the range is empty
  float Range(float min, float max);  // min..max, both ends included; the ends may come in either order

  static Random& request();    // the buyer's request
  static Random& effects();    // droplets, idle animations: what only shows
  static Random& ads();
  static Random& catalogue();

  static void Seed(std::uint64_t runSeed);  // every stream starts over from it
  static std::uint64_t seed() { return s_seed; }
  static void Reset();                      // per run: seeded from the clock

 private:
  std::uint64_t Next();
  std::uint64_t Below(std::uint64_t bound);  // 0..bound-1, without modulo bias

  std::uint64_t m_state{0};
  static inline std::uint64_t s_seed{0};
};

}  // namespace sp
