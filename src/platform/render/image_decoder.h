#pragma once
// PNG and JPEG decoding into 8-bit RGBA, rows bottom to top (the texture layout).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sp {

struct DecodedImage {
  int width{0};
  int height{0};
  std::vector<uint8_t> rgba{};  // bottom row first
};

struct ImageSize {
  int width{0};
  int height{0};
};

class ImageDecoder {
 public:
  // What the header claims, read without decoding; nullopt when it is no PNG or JPEG header.
  static std::optional<ImageSize> ReadSize(std::span<const uint8_t> bytes);
  // false with a reason in *error when the bytes are not a readable PNG or JPEG, or when the header
  // claims more than `maxSide` pixels a side (refused before anything is decoded).
  static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error, int maxSide = kNoLimit);

  static constexpr int kNoLimit = 1 << 30;
};

}  // namespace sp
