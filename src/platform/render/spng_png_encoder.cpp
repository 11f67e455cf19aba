// The PNG encoder while zlib is not linked to the engine (SPRAYSHOP_HAVE_ZLIB unset): libspng at
// its fastest useful setting. zlib_png_encoder.cpp replaces it once zlib is linked.
#ifndef SPRAYSHOP_HAVE_ZLIB
#include <spng.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/png_encoder.h"

namespace sp {

std::vector<uint8_t> PngEncoder::Encode(const uint8_t* rgba, int width, int height, bool bottomUp) {
  if (!rgba || width <= 0 || height <= 0) return {};
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  if (!ctx) return {};
  // zlib level 1 with the Sub filter: a few times faster than the defaults for painted skins,
  // still well compressed (flat colour areas).
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 1);
  spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
  spng_ihdr ihdr{};
  ihdr.width = uint32_t(width);
  ihdr.height = uint32_t(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  const size_t row = size_t(width) * 4;
  int err = spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  for (int y = 0; err == 0 && y < height; ++y) {
    const int src = bottomUp ? height - 1 - y : y;
    err = spng_encode_row(ctx, rgba + size_t(src) * row, row);
  }
  if (err == SPNG_EOI) err = 0;
  std::vector<uint8_t> out;
  if (err == 0) {
    size_t len = 0;
    void* buf = spng_get_png_buffer(ctx, &len, &err);
    if (buf) {
      out.assign(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
      std::free(buf);
    }
  }
  if (err != 0) Log::Error("PNG encoding of a {} x {} image failed: {}", width, height, spng_strerror(err));
  spng_ctx_free(ctx);
  return out;
}

}  // namespace sp

#endif  // SPRAYSHOP_HAVE_ZLIB
