// Stamping a brush into a 1024 x 1024 RGBA texture: our PaintCanvas against cairo compositing the
// same mask with the same color over the same pixels, for the spray (scale 0.03) and the pen
// (scale 0.005); the spray also against cairo drawing it through the island mask, as ours keeps to
// the island it hits; then what a stroking frame costs over an idle one, GPU upload included: on the
// frame thread (cpu) and on the wall clock, where a software GL's own jitter is much larger.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "bench_report.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/paint/island_map.h"
#include "platform/paint/paint_canvas.h"
#include "platform/paint/stamp_mask.h"
#include "platform/render/camera.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/mesh_renderer.h"

namespace {

using namespace sp;

constexpr int kTexture = 1024;
constexpr int kPathLength = 997;  // stamp positions along a looping stroke

// A soft, speckled spray cloud and a hard pen dot, both made here so the run needs no files.
std::shared_ptr<Texture> MakeStamp(bool spray) {
  const int n = spray ? 128 : 64;
  auto t = Texture::Create(n, n);
  uint32_t seed = 12345;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      seed = seed * 1664525u + 1013904223u;
      float a = 0;
      if (spray) a = std::pow(std::max(0.0f, 1 - r), 1.5f) * (0.5f + 0.5f * float(seed >> 24) / 255.0f);
      else a = std::clamp((1 - r) * n * 0.5f, 0.0f, 1.0f);
      t->SetPixel(x, y, {1, 1, 1, a});
    }
  return t;
}

Vector2 PathPoint(int i) {
  const float a = float(i) * 0.0123f;
  return {0.5f + 0.4f * std::cos(a), 0.5f + 0.4f * std::sin(a * 1.3f)};
}

struct Setup {
  std::unique_ptr<Engine> engine;
  GlesRenderer* renderer{nullptr};
  PaintCanvas* canvas{nullptr};
  PaintBrush spray;
  PaintBrush pen;
  // The same composite done by cairo.
  cairo_surface_t* surface{nullptr};
  cairo_t* cr{nullptr};
  std::map<int, cairo_surface_t*> masks;  // by stamp size in pixels
  // The spray stamp in its color (premultiplied, as cairo keeps it) and the island under the path
  // as an A8 mask of the whole texture.
  cairo_surface_t* sprayColored{nullptr};
  cairo_surface_t* island{nullptr};
};
Setup* g{nullptr};

void MakeSetup(bool withRenderer) {
  g = new Setup;
  Log::SetEcho(false);
  g->engine = std::make_unique<Engine>();
  if (withRenderer) {
    DisplayOptions options;
    options.headless = true;
    // A small screen keeps the rasteriser's own jitter below the cost being measured.
    options.width = 64;
    options.height = 64;
    g->engine->AddSystem(std::make_unique<GlesRenderer>(options));
    g->renderer = g->engine->GetSystem<GlesRenderer>();
    if (!g->renderer->ok()) g->renderer = nullptr;
  }
  SceneObject* cam = SceneObject::Create("Camera");
  cam->transform().setPosition({0, 0, -2});
  cam->AddComponent<Camera>();

  SceneObject* model = SceneObject::Create("Model");
  auto* r = model->AddComponent<MeshRenderer>();
  r->setMesh(Mesh::CreateQuad(2, 2));
  auto texture = Texture::Create(kTexture, kTexture);
  texture->Fill({0.8f, 0.7f, 0.6f, 1});
  auto material = Material::Create(Shading::Unlit);
  material->setMainTexture(texture);
  r->setSharedMaterial(material);
  g->canvas = model->AddComponent<PaintCanvas>();
  g->canvas->paintTexture();  // the paintable copy is made up front, as on a model's first stroke

  g->spray = PaintBrush{MakeStamp(true), 0.03f, {0.9f, 0.2f, 0.3f, 1}};
  g->pen = PaintBrush{MakeStamp(false), 0.005f, {0.1f, 0.3f, 0.9f, 1}};

  g->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTexture, kTexture);
  g->cr = cairo_create(g->surface);
  cairo_set_source_rgb(g->cr, 0.8, 0.7, 0.6);
  cairo_paint(g->cr);
  // Cairo gets the very mask ours stamps (resampled once, as our cache does), flipped to its top-down rows.
  for (const PaintBrush* b : {&g->spray, &g->pen}) {
    const int size = std::max(1, int(std::lround(b->scale * kTexture)));
    auto mask = StampMask::Get(*b->brushTexture, size, size);
    cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
    cairo_surface_flush(m);
    unsigned char* data = cairo_image_surface_get_data(m);
    const int stride = cairo_image_surface_get_stride(m);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) data[(size - 1 - y) * stride + x] = mask->alpha[size_t(y * size + x)];
    cairo_surface_mark_dirty(m);
    g->masks[size] = m;
    if (b != &g->spray) continue;
    g->sprayColored = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* paint = cairo_create(g->sprayColored);
    cairo_set_source_rgba(paint, b->color.r, b->color.g, b->color.b, b->color.a);
    cairo_mask_surface(paint, m, 0, 0);
    cairo_destroy(paint);
    cairo_surface_flush(g->sprayColored);
  }
  const IslandMap* map = g->canvas->islands();
  const int island = map->IslandAt(kTexture / 2, kTexture / 2);
  g->island = cairo_image_surface_create(CAIRO_FORMAT_A8, kTexture, kTexture);
  cairo_surface_flush(g->island);
  unsigned char* data = cairo_image_surface_get_data(g->island);
  const int stride = cairo_image_surface_get_stride(g->island);
  for (int y = 0; y < kTexture; ++y)
    for (int x = 0; x < kTexture; ++x) data[(kTexture - 1 - y) * stride + x] = map->IslandAt(x, y) == island ? 255 : 0;
  cairo_surface_mark_dirty(g->island);
}

void OursStamp(benchmark::State& state, const PaintBrush& brush) {
  int i = 0;
  for (auto _ : state) {
    const bool painted = g->canvas->PaintDirectUV(brush, PathPoint(i));
    benchmark::DoNotOptimize(painted);
    i = (i + 1) % kPathLength;
  }
}

void CairoStamp(benchmark::State& state, const PaintBrush& brush) {
  const int size = std::max(1, int(std::lround(brush.scale * kTexture)));
  cairo_surface_t* mask = g->masks[size];
  const Color c = brush.color;
  int i = 0;
  for (auto _ : state) {
    // Placed exactly as ours places it: centred, snapped to whole pixels, rows flipped.
    const Vector2 uv = PathPoint(i);
    const int x = int(std::floor(uv.x * kTexture - size * 0.5f + 0.5f));
    const int y = int(std::floor(uv.y * kTexture - size * 0.5f + 0.5f));
    cairo_set_source_rgba(g->cr, c.r, c.g, c.b, c.a);
    cairo_mask_surface(g->cr, mask, x, kTexture - y - size);
    i = (i + 1) % kPathLength;
  }
  cairo_surface_flush(g->surface);
}

// The colored stamp as the source, limited by the island mask: one composite, bounded by the stamp.
void SprayCairoMasked(benchmark::State& state) {
  const int size = std::max(1, int(std::lround(g->spray.scale * kTexture)));
  int i = 0;
  for (auto _ : state) {
    const Vector2 uv = PathPoint(i);
    const int x = int(std::floor(uv.x * kTexture - size * 0.5f + 0.5f));
    const int y = int(std::floor(uv.y * kTexture - size * 0.5f + 0.5f));
    cairo_set_source_surface(g->cr, g->sprayColored, x, kTexture - y - size);
    cairo_mask_surface(g->cr, g->island, 0, 0);
    i = (i + 1) % kPathLength;
  }
  cairo_surface_flush(g->surface);
}

void SprayOurs(benchmark::State& s) { OursStamp(s, g->spray); }
void SprayCairo(benchmark::State& s) { CairoStamp(s, g->spray); }
void PenOurs(benchmark::State& s) { OursStamp(s, g->pen); }
void PenCairo(benchmark::State& s) { CairoStamp(s, g->pen); }

// Whole frames with the headless renderer drawing the painted model.
void IdleFrame(benchmark::State& state) {
  if (!g->renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) g->engine->Step(1.0f / 60);
}

void StrokeFrame(benchmark::State& state) {
  if (!g->renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    g->canvas->PaintDirectUV(g->spray, PathPoint(i));
    g->engine->Step(1.0f / 60);
    i = (i + 1) % kPathLength;
  }
}

BENCHMARK(SprayOurs)->Unit(benchmark::kNanosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(SprayCairo)->Unit(benchmark::kNanosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(SprayCairoMasked)->Unit(benchmark::kNanosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(PenOurs)->Unit(benchmark::kNanosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(PenCairo)->Unit(benchmark::kNanosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(31)->MinTime(0.2)->ReportAggregatesOnly(true);
BENCHMARK(StrokeFrame)->Unit(benchmark::kMicrosecond)->Repetitions(31)->MinTime(0.2)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  MakeSetup(true);
  sp::bench::MedianReporter reporter;
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::Interleaved, &reporter);

  using sp::bench::Figure;
  auto& m = reporter.medians;
  if (m["SprayOurs"] > 0 && m["SprayCairo"] > 0) {
    sp::bench::Ratio("paint_spray_stamp_vs_cairo", m["SprayOurs"], m["SprayCairo"], 1.0);
    Figure("paint_spray_stamp", m["SprayOurs"], "ns", 0);
    Figure("paint_spray_stamp_cairo", m["SprayCairo"], "ns", 0);
  }
  if (m["SprayOurs"] > 0 && m["SprayCairoMasked"] > 0) {
    sp::bench::Ratio("paint_spray_stamp_vs_cairo_masked", m["SprayOurs"], m["SprayCairoMasked"], 1.0);
    Figure("paint_spray_stamp_cairo_masked", m["SprayCairoMasked"], "ns", 0);
  }
  if (m["PenOurs"] > 0 && m["PenCairo"] > 0) {
    sp::bench::Ratio("paint_pen_stamp_vs_cairo", m["PenOurs"], m["PenCairo"], 1.0);
    Figure("paint_pen_stamp", m["PenOurs"], "ns", 0);
    Figure("paint_pen_stamp_cairo", m["PenCairo"], "ns", 0);
  }
  if (m["IdleFrame"] > 0 && m["StrokeFrame"] > 0) {
    auto& c = reporter.cpuMedians;
    Figure("paint_idle_frame", m["IdleFrame"], "us", 0);
    Figure("paint_stroke_frame_extra_wall", m["StrokeFrame"] - m["IdleFrame"], "us", 1);
    Figure("paint_stroke_frame_extra_cpu", c["StrokeFrame"] - c["IdleFrame"], "us", 1);
  }
  for (auto& [size, mask] : g->masks) cairo_surface_destroy(mask);
  cairo_surface_destroy(g->sprayColored);
  cairo_surface_destroy(g->island);
  cairo_destroy(g->cr);
  cairo_surface_destroy(g->surface);
  g->engine.reset();
  delete g;
  return 0;
}
