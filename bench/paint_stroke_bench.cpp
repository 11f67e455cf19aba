// What a stroke adds to a frame on the frame thread when the finger moves 60 window pixels a
// frame: the path's sub-step rays, the stamps masked to their islands and the upload, against the
// same frames with the finger up. And building the island map of a 1024 x 1024 skin.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench_report.h"
#include "painting/mouse_painter.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/paint/island_map.h"
#include "platform/paint/paint_canvas.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/mesh_renderer.h"

namespace {

using namespace sp;

constexpr int kTexture = 1024;
constexpr int kWindow = 512;
constexpr float kPixelsPerFrame = 60;

// A skin-like atlas: a closed tube of 29 x 456 quads (26 thousand triangles, about 8 texels a
// side) cut into 12 islands (bands around it, each laid out on its own in the texture), so every
// band meets its neighbours across seams.
struct Skin {
  // positions and uv run in parallel, one entry per vertex; indices holds three entries per
  // triangle, and triangles lists the triangle numbers to map.
  std::vector<Vector3> positions;
  std::vector<Vector2> uv;
  std::vector<uint32_t> indices;
  std::vector<int> triangles;
};
Skin MakeSkin() {
  Skin s;
  // 456 / 12 gives 38 rows of quads a band, and 2 x 29 x 456 makes 26448 triangles.
  constexpr int around = 29, along = 456, bands = 12, perBand = along / bands;
  for (int b = 0; b < bands; ++b) {
    // Bands share no vertices. The last ring of one lies exactly on the first ring of the next but
    // has other texture coordinates, which is what makes the seam.
    const uint32_t base = uint32_t(s.positions.size());
    // Bands fill a grid of 4 columns and 3 rows. Band 5 is in column 1, row 1, so it starts at u
    // 0.26, v 0.343 and ends at u 0.49, v 0.643. The next column starts at 0.51, so islands never
    // touch in the texture.
    const float u0 = float(b % 4) * 0.25f + 0.01f, v0 = float(b / 4) / 3.0f + 0.01f;
    // Both loops include their end value: the closing column repeats the first column's position
    // with a different u, so each band also has a seam along the tube.
    for (int j = 0; j <= perBand; ++j)
      for (int i = 0; i <= around; ++i) {
        const float a = float(i) / around * 6.2831853f;
        s.positions.push_back({std::cos(a), float(b * perBand + j) / along * 4, std::sin(a)});
        s.uv.push_back({u0 + 0.23f * float(i) / around, v0 + 0.3f * float(j) / perBand});
      }
    for (int j = 0; j < perBand; ++j)
      for (int i = 0; i < around; ++i) {
        // A ring has 30 vertices, so k + 30 is directly above k and k + 31 is diagonal to it. Both
        // triangles share the edge from k to k + 31.
        const uint32_t k = base + uint32_t(j * (around + 1) + i);
        s.indices.insert(s.indices.end(), {k, k + 1, k + around + 2, k, k + around + 2, k + around + 1});
      }
  }
  for (size_t t = 0; t < s.indices.size() / 3; ++t) s.triangles.push_back(int(t));
  return s;
}

void IslandMapBuild(benchmark::State& state) {
  const Skin skin = MakeSkin();
  // The skin is made once, outside the timing, and the same map object is rebuilt in each
  // iteration.
  IslandMap map;
  for (auto _ : state) {
    map.Build(skin.positions, skin.uv, skin.indices, skin.triangles, kTexture, kTexture);
    benchmark::DoNotOptimize(map.islandCount());
  }
}

// painter is not owned here. frame carries on from one benchmark run to the next, so the pointer's
// path continues instead of restarting.
struct Setup {
  std::unique_ptr<Engine> engine;
  MousePainter* painter{nullptr};
  bool ok{false};
  int frame{0};
};
Setup* g{nullptr};

void MakeSetup() {
  g = new Setup;
  Log::SetEcho(false);
  g->engine = std::make_unique<Engine>();
  DisplayOptions options;
  options.headless = true;
  options.width = kWindow;
  options.height = kWindow;
  g->engine->AddSystem(std::make_unique<GlesRenderer>(options));
  g->engine->AddSystem(std::make_unique<PhysicsWorld>());
  // Frames checks this and skips without a renderer; IslandMapBuild doesn't use the setup and
  // still runs.
  g->ok = g->engine->GetSystem<GlesRenderer>()->ok();

  SceneObject* cam = SceneObject::Create("Camera");
  cam->transform().setPosition({0, 0, -2.2f});
  cam->AddComponent<Camera>()->setIsMain(true);
  SceneObject* model = SceneObject::Create("Model");
  auto* r = model->AddComponent<MeshRenderer>();
  r->setMesh(Mesh::CreateQuad(2, 2));
  auto texture = Texture::Create(kTexture, kTexture);
  texture->Fill({0.8f, 0.7f, 0.6f, 1});
  auto material = Material::Create(Shading::Unlit);
  material->setMainTexture(texture);
  r->setSharedMaterial(material);
  // The painter's rays need a collider to hit, and the physics system added above to cast them.
  model->AddComponent<MeshCollider>();
  // Asking for the paint texture here makes the paintable copy before any timed frame.
  model->AddComponent<PaintCanvas>()->paintTexture();

  auto stamp = Texture::Create(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = (x + 0.5f) / 32 - 1, dy = (y + 0.5f) / 32 - 1;
      // Opacity falls in a straight line from nearly 1 at the centre to 0 at the rim; the clamp
      // keeps the corners, where the distance exceeds 1, from going negative.
      stamp->SetPixel(x, y, {1, 1, 1, std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy))});
    }
  g->painter = SceneObject::Create("Painter")->AddComponent<MousePainter>();
  g->painter->SetBrushTexture(stamp);
  g->painter->SetBrushSize(0.03f);  // the spray
  g->painter->SetBrushColor({0.9f, 0.2f, 0.3f, 1});
}

// Back and forth across the middle of the window, 60 pixels a frame.
Vector2 Pointer(int frame) {
  // A triangle wave: span is 307.2, so x runs from 102.4 to 409.6 and back. Frame 3 gives 180,
  // hence 282.4; frame 6 gives 360, past the span, so it folds back to 254.4, hence 356.8.
  const float span = kWindow * 0.6f, x = std::fmod(float(frame) * kPixelsPerFrame, 2 * span);
  return {kWindow * 0.2f + (x < span ? x : 2 * span - x), kWindow * 0.5f + 40 * std::sin(float(frame) * 0.1f)};
}

void Frames(benchmark::State& state, bool stroking) {
  if (!g->ok) {
    state.SkipWithError("no renderer");
    return;
  }
  // Both variants press and step once, untimed. The idle one then releases, so its timed frames
  // get the same pointer moves with the finger up.
  Input::FeedPress(Pointer(g->frame));
  g->engine->Step(1.0f / 60);
  if (!stroking) {
    Input::FeedRelease(Pointer(g->frame));
    g->engine->Step(1.0f / 60);
  }
  for (auto _ : state) {
    Input::FeedMove(Pointer(++g->frame));
    g->engine->Step(1.0f / 60);
  }
  if (stroking) Input::FeedRelease(Pointer(g->frame));
  // This frame takes in the release, so the next run, which may be the other variant, starts with
  // the finger up.
  g->engine->Step(1.0f / 60);
}
void IdleFrame(benchmark::State& s) { Frames(s, false); }
void StrokeFrame(benchmark::State& s) { Frames(s, true); }

// Repetitions provide the median aggregate that MedianReporter collects; without them main would
// find no values to print.
BENCHMARK(IslandMapBuild)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(31)->MinTime(0.2)->ReportAggregatesOnly(true);
BENCHMARK(StrokeFrame)->Unit(benchmark::kMicrosecond)->Repetitions(31)->MinTime(0.2)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  MakeSetup();
  sp::bench::MedianReporter reporter;
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::Interleaved, &reporter);
  using sp::bench::Figure;
  // Looking up a missing name inserts 0, so the checks below print nothing for a benchmark that
  // was filtered out or skipped.
  auto& m = reporter.medians;
  auto& c = reporter.cpuMedians;
  if (m["IslandMapBuild"] > 0) Figure("island_map_build_1024", m["IslandMapBuild"], "ms", 2);
  if (c["IdleFrame"] > 0 && c["StrokeFrame"] > 0) {
    // Frame medians are in microseconds, the unit registered above: 900 stroking less 400 idle is
    // 500, printed as 0.500 ms.
    Figure("paint_stroke_60px_frame_extra_cpu", (c["StrokeFrame"] - c["IdleFrame"]) / 1000.0, "ms", 3);
    Figure("paint_stroke_60px_frame_extra_wall", (m["StrokeFrame"] - m["IdleFrame"]) / 1000.0, "ms", 3);
  }
  // The engine goes first, while g still points to a live Setup.
  g->engine.reset();
  delete g;
  return 0;
}
