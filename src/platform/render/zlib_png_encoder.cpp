// PNG files written straight with zlib: rows get the Up filter, and the filtered image is deflated
// at level 1 in bands on several threads, each band primed with the 32 KiB before it, so the
// result is one ordinary zlib stream (a standard PNG) made in a fraction of the time. libspng and
// libpng at their fastest settings take about two frames for a character's three images; see
// bench/png_bench.cpp.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/usable_cores.h"
#include "platform/render/png_encoder.h"

namespace sp {

namespace {

constexpr size_t kMinBand = 256 * 1024;  // filtered bytes below which another thread is not worth starting
constexpr size_t kWindow = 32 * 1024;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  out.insert(out.end(), b, b + 4);
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  PutU32(out, uint32_t(size));
  const size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  PutU32(out, uint32_t(crc32(0, out.data() + at, uInt(size + 4))));
}

struct Band {
  size_t begin{0};  // in the filtered image
  size_t end{0};
  std::vector<uint8_t> deflated{};
  uLong adler{1};
  bool ok{false};
};

// Filtered rows [row0, row1): a filter byte (2, Up) and each byte minus the one above it.
void FilterRows(const uint8_t* rgba, int width, int height, bool bottomUp, int row0, int row1, uint8_t* out) {
  const size_t stride = size_t(width) * 4;
  for (int y = row0; y < row1; ++y) {
    const uint8_t* row = rgba + size_t(bottomUp ? height - 1 - y : y) * stride;
    uint8_t* dst = out + size_t(y) * (stride + 1);
    dst[0] = 2;
    if (y == 0) {
      std::memcpy(dst + 1, row, stride);
      continue;
    }
    const uint8_t* above = rgba + size_t(bottomUp ? height - y : y - 1) * stride;
    for (size_t i = 0; i < stride; ++i) dst[1 + i] = uint8_t(row[i] - above[i]);
  }
}

void DeflateBand(const std::vector<uint8_t>& filtered, Band& band, bool last) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  if (band.begin > 0) {
    const size_t dict = std::min(kWindow, band.begin);
    deflateSetDictionary(&z, filtered.data() + band.begin - dict, uInt(dict));
  }
  const size_t size = band.end - band.begin;
  band.deflated.resize(deflateBound(&z, uLong(size)) + 16);
  z.next_in = const_cast<Bytef*>(filtered.data() + band.begin);
  z.avail_in = uInt(size);
  z.next_out = band.deflated.data();
  z.avail_out = uInt(band.deflated.size());
  // Bands but the last end on a byte boundary without the final-block mark, so they join up.
  const int r = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  band.ok = last ? r == Z_STREAM_END : r == Z_OK;
  band.deflated.resize(band.deflated.size() - z.avail_out);
  deflateEnd(&z);
  band.adler = adler32(1, filtered.data() + band.begin, uInt(size));
}

}  // namespace

std::vector<uint8_t> PngEncoder::Encode(const uint8_t* rgba, int width, int height, bool bottomUp) {
  if (!rgba || width <= 0 || height <= 0) return {};
  const size_t stride = size_t(width) * 4 + 1;
  std::vector<uint8_t> filtered(stride * size_t(height));

  const unsigned cores = std::max(1u, std::min(8u, unsigned(UsableCores())));
  const size_t bands = std::clamp<size_t>(filtered.size() / kMinBand, 1, cores);
  const int rowsPerBand = int((size_t(height) + bands - 1) / bands);
  std::vector<Band> parts(bands);
  for (size_t b = 0; b < bands; ++b) {
    const int r0 = std::min(height, int(b) * rowsPerBand), r1 = std::min(height, r0 + rowsPerBand);
    parts[b].begin = size_t(r0) * stride;
    parts[b].end = size_t(r1) * stride;
  }
  auto run = [&](auto&& work) {
    if (bands == 1) return work(size_t(0));
    std::vector<std::thread> threads;
    for (size_t b = 1; b < bands; ++b) threads.emplace_back(work, b);
    work(size_t(0));
    for (auto& t : threads) t.join();
  };
  run([&](size_t b) { FilterRows(rgba, width, height, bottomUp, int(parts[b].begin / stride), int(parts[b].end / stride), filtered.data()); });
  run([&](size_t b) { DeflateBand(filtered, parts[b], b + 1 == bands); });

  std::vector<uint8_t> zdata{0x78, 0x01};  // zlib header: deflate, 32 KiB window, fastest
  uLong adler = 1;
  for (const Band& b : parts) {
    if (!b.ok) {
      Log::Error("PNG encoding of a {} x {} image failed in zlib.", width, height);
      return {};
    }
    zdata.insert(zdata.end(), b.deflated.begin(), b.deflated.end());
    adler = adler32_combine(adler, b.adler, z_off_t(b.end - b.begin));
  }
  PutU32(zdata, uint32_t(adler));

  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.reserve(zdata.size() + 128);
  std::vector<uint8_t> ihdr;
  PutU32(ihdr, uint32_t(width));
  PutU32(ihdr, uint32_t(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", ihdr.data(), ihdr.size());
  constexpr size_t kIdat = 1 << 20;
  for (size_t at = 0; at < zdata.size(); at += kIdat) PutChunk(out, "IDAT", zdata.data() + at, std::min(kIdat, zdata.size() - at));
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace sp

