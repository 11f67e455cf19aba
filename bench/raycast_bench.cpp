// One ray cast against a 20,000-triangle mesh: Physics::Raycast on a MeshCollider against
// Embree 3's rtcIntersect1 on the same triangles and the same rays. Also the tree's build and
// refit (a skinned pose moving every vertex) for the same mesh.
#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench_report.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/triangle_bvh.h"

namespace {

using namespace sp;

constexpr int kRings = 100, kSegments = 100;  // 100 x 100 quads: 20,000 triangles
constexpr int kRays = 4096;

// A bumpy torus: no degenerate triangles, and rays can pass through the hole or hit it twice.
std::shared_ptr<Mesh> MakeTorus() {
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;
  // Both loops run one past the end, so the seam has its own vertices with a uv of 1 instead of
  // sharing those at 0. That gives 101 x 101 = 10,201 vertices.
  for (int i = 0; i <= kRings; ++i)
    for (int j = 0; j <= kSegments; ++j) {
      const float a = 2 * float(M_PI) * float(i) / kRings, b = 2 * float(M_PI) * float(j) / kSegments;
      // The tube radius swings between 0.55 and 0.65, well under the ring radius of 2, so the hole
      // stays open and the outer reach is 2.65.
      const float r = 0.6f + 0.05f * std::sin(7 * a) * std::cos(5 * b);
      v.push_back({(2 + r * std::cos(b)) * std::cos(a), r * std::sin(b), (2 + r * std::cos(b)) * std::sin(a)});
      uv.push_back({float(i) / kRings, float(j) / kSegments});
    }
  for (int i = 0; i < kRings; ++i)
    for (int j = 0; j < kSegments; ++j) {
      // A row holds kSegments + 1 vertices, so q is the same point one ring further on. For i = 1,
      // j = 2, p is 103 and q is 204; the two triangles share the edge from q to p + 1.
      const uint32_t p = uint32_t(i * (kSegments + 1) + j), q = p + kSegments + 1;
      t.insert(t.end(), {p, q, p + 1, p + 1, q, q + 1});
    }
  auto m = Mesh::Create("Torus");
  m->setVertices(std::move(v));
  m->setUv(std::move(uv));
  m->setTriangles(std::move(t));
  return m;
}

struct Setup {
  std::unique_ptr<Engine> engine;
  std::shared_ptr<Mesh> mesh;
  SceneObject* object{nullptr};
  std::vector<Ray> rays;  // world space
  RTCDevice device{nullptr};
  RTCScene scene{nullptr};
};
// Built by MakeSetup, shared by the benchmarks and freed by hand at the end of main.
Setup* g{nullptr};

void MakeSetup() {
  g = new Setup;
  Log::SetEcho(false);
  g->engine = std::make_unique<Engine>();
  g->engine->AddSystem(std::make_unique<PhysicsWorld>());
  g->mesh = MakeTorus();
  g->object = SceneObject::Create("Torus");
  // The pose must be final before the Embree vertices are computed below. They are baked once, so
  // moving the object later would leave Embree with the old placement.
  g->object->transform().setPosition({1, 2, 3});
  g->object->transform().setEulerAngles({30, 40, 0});
  g->object->AddComponent<MeshCollider>()->setSharedMesh(g->mesh);

  // Rays from a sphere around the model towards points inside its box: most hit, some miss.
  std::mt19937 rng(5);
  // The generator has a fixed seed, so every run casts the same rays.
  std::uniform_real_distribution<float> u(-1, 1);
  const Vector3 center = g->object->transform().position();
  while (int(g->rays.size()) < kRays) {
    Vector3 s(u(rng), u(rng), u(rng));
    // A vector near zero has no dependable direction to normalize. It is thrown away and drawn
    // again, and the loop goes on until there are kRays rays.
    if (glm::length(s) < 0.1f) continue;
    // Starting 6 units out, beyond the torus's reach of 2.65, puts each origin outside the mesh.
    const Vector3 from = center + glm::normalize(s) * 6.0f;
    const Vector3 to = center + Vector3(u(rng) * 2.7f, u(rng) * 0.7f, u(rng) * 2.7f);
    g->rays.push_back({from, glm::normalize(to - from)});
  }

  // Embree gets the same triangles, placed in the world as the collider's object places them.
  g->device = rtcNewDevice(nullptr);
  g->scene = rtcNewScene(g->device);
  RTCGeometry geom = rtcNewGeometry(g->device, RTC_GEOMETRY_TYPE_TRIANGLE);
  const auto& verts = g->mesh->vertices();
  const auto& tris = g->mesh->triangles();
  // Embree allocates this buffer and the geometry owns it; it is filled in place and must be
  // complete before rtcCommitGeometry.
  auto* vb = static_cast<float*>(
      rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), verts.size()));
  for (size_t i = 0; i < verts.size(); ++i) {
    // Vertices are stored in world space, so both sides take the same world rays and their
    // distances can be compared directly.
    const Vector3 w = g->object->transform().TransformPoint(verts[i]);
    vb[i * 3] = w.x, vb[i * 3 + 1] = w.y, vb[i * 3 + 2] = w.z;
  }
  auto* ib = static_cast<unsigned*>(
      rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), tris.size() / 3));
  for (size_t i = 0; i < tris.size(); ++i) ib[i] = tris[i];
  rtcCommitGeometry(geom);
  rtcAttachGeometry(g->scene, geom);
  // The scene took its own reference when the geometry was attached, so this one can be dropped.
  rtcReleaseGeometry(geom);
  // Embree builds its tree here, which keeps the build out of the timed casts.
  rtcCommitScene(g->scene);
}

// Returns whether anything was hit; `triangle` has a meaning only when it returns true.
bool EmbreeCast(const Ray& ray, float& distance, unsigned& triangle) {
  RTCIntersectContext context;
  rtcInitIntersectContext(&context);
  RTCRayHit rh;
  rh.ray.org_x = ray.origin.x, rh.ray.org_y = ray.origin.y, rh.ray.org_z = ray.origin.z;
  rh.ray.dir_x = ray.direction.x, rh.ray.dir_y = ray.direction.y, rh.ray.dir_z = ray.direction.z;
  rh.ray.tnear = 0;
  // Embree shortens tfar to the nearest hit, so it doubles as the result. Directions have unit
  // length, which makes it a distance in world units; after a miss it is still infinite.
  rh.ray.tfar = INFINITY;
  rh.ray.mask = 0xFFFFFFFFu;
  rh.ray.flags = 0;
  rh.ray.time = 0;
  // Embree leaves this untouched on a miss, so the invalid id set here is what the return value
  // tests.
  rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  rtcIntersect1(g->scene, &context, &rh);
  distance = rh.ray.tfar;
  triangle = rh.hit.primID;
  return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
}

void RaycastOurs(benchmark::State& state) {
  size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Ray& r = g->rays[i];
    benchmark::DoNotOptimize(Physics::Raycast(r.origin, r.direction, hit));
    // Steps through the rays in order and wraps after the last, so the time is an average over
    // hits and misses.
    i = (i + 1) % g->rays.size();
  }
}

void RaycastEmbree(benchmark::State& state) {
  size_t i = 0;
  float d = 0;
  unsigned t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EmbreeCast(g->rays[i], d, t));
    i = (i + 1) % g->rays.size();
  }
}

void BvhBuild(benchmark::State& state) {
  TriangleBvh bvh;
  for (auto _ : state) bvh.Build(g->mesh->vertices(), g->mesh->triangles());
}

void BvhRefit(benchmark::State& state) {
  TriangleBvh bvh;
  // The tree is built once, untimed; the loop then moves vertices while the triangles stay the
  // same.
  bvh.Build(g->mesh->vertices(), g->mesh->triangles());
  std::vector<Vector3> posed = g->mesh->vertices();
  float k = 0;
  for (auto _ : state) {
    // Shifting the phase gives each iteration a new pose. Moving the vertices is inside the timed
    // loop, so the figure includes it.
    k += 0.01f;
    for (Vector3& p : posed) p.y += 0.001f * std::sin(k + p.x);
    bvh.Refit(posed);
  }
}

BENCHMARK(RaycastOurs)->Unit(benchmark::kNanosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(RaycastEmbree)->Unit(benchmark::kNanosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BvhBuild)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BvhRefit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  MakeSetup();
  // Both must find the same surfaces before their speed means anything.
  int hits = 0, mismatches = 0;
  for (const Ray& r : g->rays) {
    RaycastHit hit;
    float d = 0;
    unsigned t = 0;
    const bool ours = Physics::Raycast(r.origin, r.direction, hit), theirs = EmbreeCast(r, d, t);
    hits += ours ? 1 : 0;
    // Two misses count as agreement. Two hits may differ by up to 0.001: 5.2000 and 5.2005 agree,
    // 5.200 and 5.202 do not.
    if (ours != theirs || (ours && std::abs(hit.distance - d) > 1e-3f)) ++mismatches;
  }

  sp::bench::MedianReporter reporter;
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::Interleaved, &reporter);

  using sp::bench::Figure;
  auto& m = reporter.medians;
  // Each group of figures is reported only if its benchmarks ran, so a filtered run still prints
  // the rest.
  if (m["RaycastOurs"] > 0 && m["RaycastEmbree"] > 0) {
    sp::bench::Ratio("raycast_20k_triangles_vs_embree", m["RaycastOurs"], m["RaycastEmbree"], 3.0);
    Figure("raycast_20k_triangles", m["RaycastOurs"], "ns", 0);
    Figure("raycast_20k_triangles_embree", m["RaycastEmbree"], "ns", 0);
  }
  Figure("raycast_hit_share", double(hits) / double(g->rays.size()), "fraction", 2);
  Figure("raycast_disagreements_with_embree", mismatches, "rays", 0);
  if (m["BvhBuild"] > 0) Figure("mesh_tree_build_20k_triangles", m["BvhBuild"], "us", 0);
  if (m["BvhRefit"] > 0) Figure("mesh_tree_refit_20k_triangles", m["BvhRefit"], "us", 0);

  rtcReleaseScene(g->scene);
  rtcReleaseDevice(g->device);
  // The engine goes first, while `g` still holds the mesh; left to `delete g`, members would be
  // destroyed in reverse order and the engine would go last.
  g->engine.reset();
  delete g;
  return 0;
}
