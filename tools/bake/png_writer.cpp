/*
 * Turns a premultiplied image into PNG bytes in two steps: it makes straight-alpha RGBA, giving
 * clear pixels a nearby colour, then encodes that in memory with libspng. Every call works on its
 * own buffers and encoder context.
 */
#include "png_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <spng.h>

#include "bake_error.h"
#include "output_dir.h"

namespace sp::bake {

namespace {

// Straight-alpha bytes where fully transparent pixels carry a colour bled from nearby pixels.
std::vector<uint8_t> BledRgba8(const Image& image) {
  bool anyClear = false;
  // Half a byte step: alpha below this rounds to 0 in the output. An image with no such pixel
  // skips the blurs.
  for (const auto& p : image.pixels) anyClear = anyClear || p.a < 0.5f / 255.0f;
  if (!anyClear) return image.ToRgba8();
  Image blurred = image;
  Image filled = image;
  // The smallest radius goes first so a pixel takes its colour from close by; wider passes reach
  // those still empty. Each pass blurs the original, not the filled copy.
  for (float radius : {3.0f, 12.0f, 48.0f}) {
    blurred = image;
    blurred.BlurAlpha(radius);
    for (size_t i = 0; i < filled.pixels.size(); ++i) {
      glm::vec4& f = filled.pixels[i];
      if (f.a >= 0.5f / 255.0f || f.r + f.g + f.b > 0.0f) continue;
      const glm::vec4 b = blurred.pixels[i];
      // Dividing by b.a recovers the straight colour. It is stored premultiplied with alpha 1e-6,
      // enough for the division below to restore it, while 1e-6 * 255 still rounds to 0.
      if (b.a > 1e-4f) f = glm::vec4(glm::vec3(b) / b.a * 1e-6f, 1e-6f);
    }
  }
  std::vector<uint8_t> out(filled.pixels.size() * 4);
  for (size_t i = 0; i < filled.pixels.size(); ++i) {
    const glm::vec4 p = filled.pixels[i];
    // Pixels that no blur reached still have alpha 0 and become white.
    const glm::vec3 c = p.a > 0.0f ? glm::clamp(glm::vec3(p) / p.a, 0.0f, 1.0f) : glm::vec3(1.0f);
    const float a = std::clamp(p.a, 0.0f, 1.0f);
    out[i * 4 + 0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
    out[i * 4 + 1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
    out[i * 4 + 2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
    out[i * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
  }
  return out;
}

std::vector<uint8_t> EncodeRgba8(const std::vector<uint8_t>& rgba, int width, int height) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  if (!ctx) throw BakeError("PNG encoder could not start");
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 6);
  spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_ALL);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(width);
  ihdr.height = static_cast<uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  int err = spng_encode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (err) {
    spng_ctx_free(ctx);
    throw BakeError(std::string("PNG encoding failed: ") + spng_strerror(err));
  }
  size_t size = 0;
  void* buffer = spng_get_png_buffer(ctx, &size, &err);
  // The caller owns the returned buffer, so it survives freeing the context and is released with
  // free.
  spng_ctx_free(ctx);
  if (!buffer) throw BakeError(std::string("PNG encoding failed: ") + spng_strerror(err));
  std::vector<uint8_t> bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
  std::free(buffer);
  return bytes;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) { return EncodeRgba8(BledRgba8(image), image.width, image.height); }

void WritePng(OutputDir& out, const std::string& path, const Image& image) { out.Write(path, EncodePng(image)); }

}  // namespace sp::bake
