#pragma once
// PNG and JPEG decoding into 8-bit RGBA, rows bottom to top (the texture layout).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sp {

struct DecodedImage {
  int width{0};
  int height{0};
  std::vector<uint8_t> rgba{};  // bottom row first
};

class ImageDecoder {
 public:
  // false with a reason in *error when the bytes are not a readable PNG or JPEG.
  static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error);
};

}  // namespace sp
