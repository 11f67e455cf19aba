#pragma once
// Standard PNG files from 8-bit RGBA pixels, at a fast compression setting (a save must fit in a frame).
#include <cstdint>
#include <vector>

namespace sp {

class PngEncoder {
 public:
  // rgba: width * height * 4 bytes; bottomUp: the first row is the bottom of the image (textures).
  static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, bool bottomUp);  // empty on failure
};

}  // namespace sp
