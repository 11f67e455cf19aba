#include "platform/render/image_decoder.h"

#include <fmt/format.h>

#include <cstring>
#include <mutex>

// Kept private to this file so other users of stb in the program cannot clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace sp {

namespace {
// Images over this many pixels are decoded one at a time, whichever thread asks: each holds its
// decoded pixels and stb's copy at once, and two or three of them together made the peaks.
constexpr int64_t kLargePixels = 2048 * 2048;
std::mutex g_largeDecode;
}  // namespace

std::optional<ImageSize> ImageDecoder::ReadSize(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return std::nullopt;
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n)) return std::nullopt;
  return ImageSize{w, h};
}

bool ImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error, int maxSide) {
  if (bytes.empty()) {
    if (error) *error = "the file is empty";
    return false;
  }
  if (bytes.size() > size_t(INT32_MAX)) {
    if (error) *error = "the file is too large";
    return false;
  }
  const auto size = ReadSize(bytes);
  if (size && (size->width > maxSide || size->height > maxSide)) {
    if (error) *error = fmt::format("it claims {} x {} pixels, over the {} a side allowed here", size->width, size->height, maxSide);
    return false;
  }
  std::unique_lock<std::mutex> large;
  if (size && int64_t(size->width) * size->height > kLargePixels) large = std::unique_lock(g_largeDecode);
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG or JPEG image";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.resize(size_t(w) * size_t(h) * 4);
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(out.rgba.data() + size_t(h - 1 - y) * row, data + size_t(y) * row, row);
  stbi_image_free(data);
  return true;
}

}  // namespace sp
