// Saving a character's look at the end of a frame, as the texture store does: a 1024 x 1024 skin
// and two 512 x 512 decoration images encoded to PNG. Ours (PngEncoder through Texture::EncodeToPNG)
// against stb_image_write's default PNG encode of the same pixels; libspng and libpng at their
// fastest settings are measured beside them for the record.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench_report.h"
#include "platform/core/log.h"
#include "platform/render/model.h"
#include "platform/render/texture.h"
#include "platform/storage/files.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// MakeLook fills this once before the benchmarks run, and the encoders just read it, so they all
// work on the same pixels. The skin sits at index 0 and the two decorations after it;
// OursEncodeAndWrite pairs its file names with these positions, so the list must not grow past
// three.
std::vector<std::shared_ptr<sp::Texture>> g_look{};
std::string g_dir{};

// Soft round strokes of paint, as a few seconds of spraying leave them.
void Spray(sp::Texture& t, int seed) {
  for (int s = 0; s < 60; ++s) {
    // The strokes come from plain arithmetic, not a random source, so every run paints the same
    // picture. A step of 61 over 60 strokes keeps the images apart: seed 0 uses k 0 to 59, seed 1
    // uses 61 to 120.
    const int k = s + seed * 61;
    const float cx = float((k * 97) % 100) / 100.0f * float(t.width()), cy = float((k * 53) % 100) / 100.0f * float(t.height());
    // The radius is 3% to 7% of the width, about 31 to 72 pixels on a 1024 skin.
    const float r = float(t.width()) * (0.03f + float(k % 5) * 0.01f);
    const sp::Color c(float((k * 37) % 255) / 255.0f, float((k * 71) % 255) / 255.0f, float((k * 13) % 255) / 255.0f, 1);
    // A stroke centred near an edge reaches past it, so its box is cut to the texture before any
    // pixel is touched.
    for (int y = std::max(0, int(cy - r)); y < std::min(t.height(), int(cy + r)); ++y)
      for (int x = std::max(0, int(cx - r)); x < std::min(t.width(), int(cx + r)); ++x) {
        // Distance from the centre in radii: the blend weight is 0.8 at the centre, 0.4 halfway
        // out and 0 at the rim, and the corners of the box are left alone.
        const float d = std::hypot(float(x) - cx, float(y) - cy) / r;
        if (d < 1) t.SetPixel(x, y, glm::mix(t.GetPixel(x, y), c, (1 - d) * 0.8f));
      }
  }
}

// The baked character's own skin and two decoration images when they are there, else painted from scratch.
void MakeLook() {
  std::string error;
  // A failed load is not fatal here: the model is then null, nothing is found and the painted
  // fallback takes over.
  auto model = sp::Model::LoadAsset(std::string(SPRAYSHOP_ASSET_DIR) + "/models/characters/character0.glb", &error);
  std::vector<std::shared_ptr<sp::Texture>> found;
  if (model) {
    // The order matters: 512-wide textures are passed over until a 1024-wide one has been taken as
    // the skin, and then the first two that follow are kept. Spraying works on the copies.
    for (auto& t : model->textures())
      if ((found.empty() && t->width() == 1024) || (!found.empty() && t->width() == 512 && found.size() < 3)) found.push_back(t->Copy());
  }
  // A partial find is dropped whole, so the look has three images either way.
  if (found.size() < 3) {
    found = {sp::Texture::Create(1024, 1024), sp::Texture::Create(512, 512), sp::Texture::Create(512, 512)};
    for (auto& t : found) t->Fill(sp::Color(1, 0.86f, 0.78f, 1));
  }
  for (size_t i = 0; i < found.size(); ++i) Spray(*found[i], int(i));
  g_look = found;
}

// One iteration encodes all three images, so the time is per look and not per image.
void OursEncode(benchmark::State& state) {
  for (auto _ : state)
    for (auto& t : g_look) benchmark::DoNotOptimize(t->EncodeToPNG());
}

// Same work as OursEncode plus the file writes, so the gap between the two figures is the cost of
// writing. Each iteration writes to the same three paths.
void OursEncodeAndWrite(benchmark::State& state) {
  const char* names[] = {"/Skin0.png", "/Neck0.png", "/Head0.png"};
  for (auto _ : state)
    for (size_t i = 0; i < g_look.size(); ++i)
      if (!sp::Files::WriteBytes(g_dir + names[i], g_look[i]->EncodeToPNG())) state.SkipWithError("cannot write");
}

// Texture rows run bottom to top; each encoder is handed the rows top to bottom, as a file wants them.
std::vector<uint8_t> TopDown(const sp::Texture& t) {
  std::vector<uint8_t> out(t.rawSize());
  const size_t row = size_t(t.width()) * 4;
  // Output row 0 comes from the last source row: in a 512-high image, row 0 is copied from row 511
  // and row 511 from row 0.
  for (int y = 0; y < t.height(); ++y) std::memcpy(out.data() + size_t(y) * row, t.rawData() + size_t(t.height() - 1 - y) * row, row);
  return out;
}

void StbDefault(benchmark::State& state) {
  for (auto _ : state)
    for (auto& t : g_look) {
      // stb writes bottom-up rows with a negative stride, so no copy is charged to it.
      const int stride = t->width() * 4;
      int len = 0;
      // The pointer starts at the last row in memory and the negative stride walks back to the
      // first. For the 1024-wide skin the stride is 4096 bytes, so the start is 1023 * 4096 bytes
      // in.
      unsigned char* png = stbi_write_png_to_mem(t->rawData() + size_t(t->height() - 1) * size_t(stride), -stride, t->width(), t->height(), 4, &len);
      benchmark::DoNotOptimize(len);
      // stb allocates the PNG and hands it over, so it has to be released on each pass.
      free(png);
    }
}

void LibspngFast(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> rows;
  // The rows are flipped before the timed loop, so the copy is not charged to libspng.
  for (auto& t : g_look) rows.push_back(TopDown(*t));
  for (auto _ : state)
    for (size_t i = 0; i < g_look.size(); ++i) {
      spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
      // Makes the encoder collect its output in memory; spng_get_png_buffer below depends on it.
      spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
      spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 1);
      spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
      spng_ihdr ihdr{};
      ihdr.width = uint32_t(g_look[i]->width());
      ihdr.height = uint32_t(g_look[i]->height());
      ihdr.bit_depth = 8;
      ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
      spng_set_ihdr(ctx, &ihdr);
      // SPNG_FMT_PNG says the pixels already have the layout given in the header, and FINALIZE
      // writes the closing chunk so the buffer holds a complete PNG.
      spng_encode_image(ctx, rows[i].data(), rows[i].size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
      size_t len = 0;
      int err = 0;
      // Taking the buffer passes its ownership to the caller, so freeing the context does not
      // release it.
      free(spng_get_png_buffer(ctx, &len, &err));
      spng_ctx_free(ctx);
    }
}

void LibpngFast(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> rows;
  for (auto& t : g_look) rows.push_back(TopDown(*t));
  for (auto _ : state)
    for (size_t i = 0; i < g_look.size(); ++i) {
      png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
      png_infop info = png_create_info_struct(png);
      std::vector<uint8_t> out;
      // libpng writes to a FILE by default; these callbacks append each piece to `out` instead,
      // and the flush has nothing to do.
      png_set_write_fn(
          png, &out,
          [](png_structp p, png_bytep d, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), d, d + n);
          },
          [](png_structp) {});
      png_set_compression_level(png, 1);
      png_set_filter(png, 0, PNG_FILTER_UP);
      const int w = g_look[i]->width(), h = g_look[i]->height();
      png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      for (int y = 0; y < h; ++y) png_write_row(png, rows[i].data() + size_t(y) * size_t(w) * 4);
      png_write_end(png, info);
      png_destroy_write_struct(&png, &info);
      benchmark::DoNotOptimize(out.size());
    }
}

// The function names are also the keys main looks up in reporter.medians, so a rename has to be
// made in both places.
BENCHMARK(OursEncode)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(OursEncodeAndWrite)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(StbDefault)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(LibspngFast)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(LibpngFast)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  sp::Log::SetEcho(false);
  const sp::bench::ScratchDir dir("sp-png-bench");
  if (!dir.ok()) return 1;
  g_dir = dir.path();
  MakeLook();

  sp::bench::MedianReporter reporter;
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::Interleaved, &reporter);

  // Sizes are taken in a separate pass after the timing, so adding them up costs the benchmarks
  // nothing.
  size_t oursBytes = 0, stbBytes = 0;
  for (auto& t : g_look) {
    oursBytes += t->EncodeToPNG().size();
    const int stride = t->width() * 4;
    int len = 0;
    free(stbi_write_png_to_mem(t->rawData() + size_t(t->height() - 1) * size_t(stride), -stride, t->width(), t->height(), 4, &len));
    stbBytes += size_t(len);
  }

  using sp::bench::Figure;
  auto& m = reporter.medians;  // milliseconds
  // Indexing the map with a name that did not run yields 0, so this also stops a filtered run
  // before a ratio is formed from missing times.
  if (m["OursEncode"] <= 0 || m["StbDefault"] <= 0) return 1;
  sp::bench::Ratio("png_save_look", m["OursEncode"], m["StbDefault"], 0.2);
  Figure("png_save_look_encode", m["OursEncode"], "ms", 2);
  Figure("png_save_look_encode_and_write", m["OursEncodeAndWrite"], "ms", 2);
  Figure("png_save_look_libspng_fastest", m["LibspngFast"], "ms", 2);
  Figure("png_save_look_libpng_fastest", m["LibpngFast"], "ms", 2);
  Figure("png_save_look_stb_default", m["StbDefault"], "ms", 2);
  Figure("png_save_look_bytes_ours", double(oursBytes) / 1024.0, "KiB", 0);
  Figure("png_save_look_bytes_stb", double(stbBytes) / 1024.0, "KiB", 0);
  return 0;
}
