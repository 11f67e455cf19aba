#pragma once
// WAV files into 16-bit samples, mono or stereo, at the file's own rate: PCM of 8 to 32 bits,
// float, IMA and MS ADPCM, u-law and A-law, as sox and audio editors write them. More than two
// channels are mixed down to stereo.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sp {

struct DecodedWav {
  std::vector<int16_t> samples{};  // interleaved
  int channels{0};
  int frequency{0};
};

class WavDecoder {
 public:
  // false with a reason in *error for bytes that are not a whole, readable WAV file.
  static bool Decode(std::span<const uint8_t> bytes, DecodedWav& out, std::string* error);
};

}  // namespace sp
