#pragma once
// The closing lines every benchmark program prints, read without parsing tables:
//   RATIO <name> <ours/peer> goal <= <goal>
//   FIGURE <name> <value> <unit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace sp::bench {

// Median seconds of `fn` over `runs` repetitions of `iterations` calls each, per call.
inline double MedianSeconds(const std::function<void()>& fn, int iterations, int runs = 15) {
  std::vector<double> t;
  for (int r = 0; r < runs; ++r) {
    const auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) fn();
    const auto b = std::chrono::steady_clock::now();
    t.push_back(std::chrono::duration<double>(b - a).count() / iterations);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

inline void Ratio(const char* name, double ours, double peer, double goal) {
  std::printf("RATIO %s %.3f goal <= %.2f\n", name, ours / peer, goal);
}
inline void Figure(const char* name, double value, const char* unit) { std::printf("FIGURE %s %.3f %s\n", name, value, unit); }

}  // namespace sp::bench
