#pragma once
// A PNG of a few dozen bytes whose header claims any size: what a hostile server or file sends.
// Tiny on the wire, gigabytes if anything decoded it before reading the header.
#include <cstdint>
#include <string>
#include <vector>

namespace sp::test {

inline std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  b.insert(b.end(), {0, 0, 0, 0});     // CRC, not checked by the header read
  b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82});
  return b;
}

inline std::string PngClaimingText(uint32_t width, uint32_t height) {
  const auto b = PngClaiming(width, height);
  return std::string(b.begin(), b.end());
}

}  // namespace sp::test
