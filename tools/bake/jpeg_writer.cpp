/*
 * Flattens a premultiplied image onto white, packs it as 8-bit RGB and lets stb_image_write append
 * the compressed JPEG to a byte vector.
 */
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "bake_error.h"
#include "png_writer.h"

namespace sp::bake {

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
  // JPEG has no alpha: flatten onto white.
  std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const glm::vec4 p = image.pixels[i];
    // Colour is premultiplied, so adding 1 - alpha completes the blend with white: a clear pixel
    // gives 1, half-covered black gives 0 + 0.5.
    const glm::vec3 c = glm::clamp(glm::vec3(p) + glm::vec3(1.0f - p.a), 0.0f, 1.0f);
    for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
  }
  std::vector<uint8_t> bytes;
  // stb hands over the output in pieces, so each call must append.
  auto sink = [](void* context, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(context);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_jpg_to_func(sink, &bytes, image.width, image.height, 3, rgb.data(), quality))
    throw BakeError("JPEG encoding failed");
  return bytes;
}

}  // namespace sp::bake
