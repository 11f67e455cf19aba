#pragma once
// WAV files written by tests: a tone in 16-bit PCM, and the raw bytes to damage it.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace sp::test {

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, uint16_t(v));
  Put16(b, uint16_t(v >> 16));
}

struct WavSpec {
  int rate{44100};
  int channels{1};
  int bits{16};
  int format{1};  // 1 PCM, 3 IEEE float
  double seconds{0.25};
};

// A 440 Hz tone in 16-bit PCM; other sizes get a well-formed header and filler samples.
inline std::vector<uint8_t> MakeWav(const WavSpec& s) {
  const uint32_t frames = uint32_t(std::lround(s.seconds * s.rate));
  const uint32_t bytesPerSample = uint32_t(s.bits / 8);
  const uint32_t dataBytes = frames * uint32_t(s.channels) * bytesPerSample;
  std::vector<uint8_t> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, uint16_t(s.format));
  Put16(b, uint16_t(s.channels));
  Put32(b, uint32_t(s.rate));
  Put32(b, uint32_t(s.rate) * uint32_t(s.channels) * bytesPerSample);
  Put16(b, uint16_t(uint32_t(s.channels) * bytesPerSample));
  Put16(b, uint16_t(s.bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const double v = 0.5 * std::sin(2 * M_PI * 440.0 * i / s.rate);
    for (int c = 0; c < s.channels; ++c) {
      if (s.bits == 16) Put16(b, uint16_t(int16_t(v * 32767)));
      else for (uint32_t k = 0; k < bytesPerSample; ++k) b.push_back(uint8_t(v * 100));
    }
  }
  return b;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A silent mono clip made in memory, for tests that only need its length.
inline std::vector<int16_t> Silence(double seconds, int rate = 48000) { return std::vector<int16_t>(size_t(std::lround(seconds * rate)), 0); }

}  // namespace sp::test
