#pragma once
// Standard PNG files from 8-bit RGBA pixels, at a fast compression setting (a save must fit in a frame).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sp {

class PngEncoder {
 public:
  // rgba: width * height * 4 bytes; bottomUp: the first row is the bottom of the image (textures).
  static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, bool bottomUp);  // empty on failure
  // What Encode can ever make of that size: the pixels stored raw, a filter byte a row, and framing.
  // A saved file bigger than this is no picture of ours.
  static size_t MaxBytes(int width, int height) {
    return size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0) * 4 + size_t(height > 0 ? height : 0) + (size_t(1) << 20);
  }
};

}  // namespace sp
