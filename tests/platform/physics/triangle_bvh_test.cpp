/*
 * Checks a triangle tree against plain loops over the same triangles. RandomSoup makes the input,
 * Build or Refit prepares the tree, and CheckAgainstBruteForce sends random rays and points
 * through both. One generator with a fixed seed feeds the triangles and then the queries, so
 * changing how many numbers one stage draws changes the ones after it. Two further tests cover
 * unusable triangles and many identical ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/triangle_bvh.h"

namespace sp {
namespace {

// Three indices form one triangle.
struct Soup {
  std::vector<Vector3> positions;
  std::vector<uint32_t> indices;
};

// Each triangle gets its own three vertices, within 0.6 per axis of a random centre. Small
// triangles spread over a cube of side 10 leave gaps, so some rays hit and others miss.
Soup RandomSoup(std::mt19937& rng, int triangles) {
  std::uniform_real_distribution<float> pos(-5, 5), off(-0.6f, 0.6f);
  Soup s;
  for (int t = 0; t < triangles; ++t) {
    const Vector3 c(pos(rng), pos(rng), pos(rng));
    for (int k = 0; k < 3; ++k) {
      // Taken before the vertex is added, so the size equals the index that vertex will get.
      s.indices.push_back(uint32_t(s.positions.size()));
      s.positions.push_back(c + Vector3(off(rng), off(rng), off(rng)));
    }
  }
  return s;
}

// Nearest hit by testing every triangle.
bool BruteRay(const Soup& s, Vector3 o, Vector3 d, float& best, int& tri) {
  best = INFINITY;
  tri = -1;
  for (size_t t = 0; t < s.indices.size() / 3; ++t) {
    const Vector3 a = s.positions[s.indices[t * 3]], b = s.positions[s.indices[t * 3 + 1]], c = s.positions[s.indices[t * 3 + 2]];
    // This is the Möller-Trumbore test: u and v are the weights of corners b and c, and dist is
    // measured along d. Dividing by the signed det makes both sides of a triangle count.
    const Vector3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    // The ray runs parallel to the triangle's plane, or the triangle has no area; dividing would
    // give infinities or NaN.
    if (det == 0) continue;
    const Vector3 sv = o - a;
    const float u = glm::dot(sv, p) / det;
    const Vector3 q = glm::cross(sv, e1);
    const float v = glm::dot(d, q) / det, dist = glm::dot(e2, q) / det;
    if (u >= 0 && v >= 0 && u + v <= 1 && dist >= 0 && dist < best) {
      best = dist;
      tri = int(t);
    }
  }
  return tri >= 0;
}

void CheckAgainstBruteForce(const TriangleBvh& bvh, const Soup& s, std::mt19937& rng) {
  std::uniform_real_distribution<float> pos(-8, 8), dir(-1, 1);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    const Vector3 o(pos(rng), pos(rng), pos(rng));
    // Unit length makes the reported distances true lengths, so one absolute tolerance fits all
    // rays.
    const Vector3 d = glm::normalize(Vector3(dir(rng), dir(rng), dir(rng)));
    float best = 0;
    int tri = -1;
    const bool expected = BruteRay(s, o, d, best, tri);
    TriangleBvh::Hit hit;
    ASSERT_EQ(bvh.Raycast(o, d, INFINITY, hit), expected) << "ray " << i;
    if (!expected) continue;
    ++hits;
    // The distance is compared but not the triangle number, since two triangles can be equally
    // near.
    EXPECT_NEAR(hit.distance, best, 1e-4f) << "ray " << i;
    // Shortened rays stop before the nearest triangle.
    EXPECT_FALSE(bvh.Raycast(o, d, best * 0.999f, hit)) << "ray " << i;
  }
  // Guards against a run in which nearly all rays miss and the distance checks are hardly reached.
  EXPECT_GT(hits, 100) << "the rays should mostly meet something";

  // Nearest points: no triangle may be closer than the reported one.
  std::uniform_real_distribution<float> p(-7, 7);
  for (int i = 0; i < 300; ++i) {
    const Vector3 q(p(rng), p(rng), p(rng));
    TriangleBvh::Hit hit;
    Vector3 point;
    ASSERT_TRUE(bvh.ClosestPoint(q, hit, point));
    EXPECT_NEAR(glm::distance(q, point), hit.distance, 1e-4f);
    const size_t t = size_t(hit.triangle);
    const Vector3 a = s.positions[s.indices[t * 3]], b = s.positions[s.indices[t * 3 + 1]], c = s.positions[s.indices[t * 3 + 2]];
    // Corner a gets the remaining weight 1 - u - v. Rebuilding the point from the weights checks
    // that triangle, weights and point belong together.
    const Vector3 fromWeights = a * (1 - hit.u - hit.v) + b * hit.u + c * hit.v;
    EXPECT_NEAR(glm::distance(fromWeights, point), 0.0f, 1e-4f);
    // Sample every triangle densely enough to find anything clearly closer.
    for (size_t k = 0; k < s.indices.size() / 3; ++k) {
      const Vector3 ka = s.positions[s.indices[k * 3]], kb = s.positions[s.indices[k * 3 + 1]], kc = s.positions[s.indices[k * 3 + 2]];
      // Steps of 0.25 are exact in binary, so both loops reach the edges and give 15 points per
      // triangle. A sample cannot be closer than the true nearest point, so a correct result does
      // not fail here.
      for (float u = 0; u <= 1.0f; u += 0.25f)
        for (float v = 0; u + v <= 1.0f; v += 0.25f)
          ASSERT_GE(glm::distance(q, ka * (1 - u - v) + kb * u + kc * v), hit.distance - 1e-4f);
    }
  }
}

TEST(TriangleBvh, FindsTheSameNearestHitsAsTestingEveryTriangle) {
  std::mt19937 rng(11);
  const Soup s = RandomSoup(rng, 600);
  TriangleBvh bvh;
  bvh.Build(s.positions, s.indices);
  EXPECT_EQ(bvh.triangleCount(), 600);
  CheckAgainstBruteForce(bvh, s, rng);
}

TEST(TriangleBvh, RefitFollowsMovedVertices) {
  std::mt19937 rng(12);
  Soup s = RandomSoup(rng, 400);
  TriangleBvh bvh;
  bvh.Build(s.positions, s.indices);
  // A "pose": every vertex moves, the triangles stay.
  for (Vector3& p : s.positions) p = Vector3(p.y * 0.8f + 1, -p.x, p.z * 1.2f);
  // Takes positions alone and keeps the triangles from Build. The brute-force side reads the same
  // changed positions, so boxes left at the old places would show up as missed hits.
  bvh.Refit(s.positions);
  CheckAgainstBruteForce(bvh, s, rng);
}

TEST(TriangleBvh, LeavesOutUnusableTriangles) {
  const std::vector<Vector3> p{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {NAN, 0, 0}};
  // Good, collinear, repeated corner, out of range, not a number.
  const std::vector<uint32_t> idx{0, 1, 2, 0, 1, 3, 0, 0, 2, 0, 1, 9, 4, 1, 2};
  TriangleBvh bvh;
  bvh.Build(p, idx);
  // Four of the five triangles are dropped, while the good one keeps its number from the input, 0.
  EXPECT_EQ(bvh.triangleCount(), 1);
  TriangleBvh::Hit hit;
  ASSERT_TRUE(bvh.Raycast({0.2f, 0.2f, -1}, {0, 0, 1}, INFINITY, hit));
  EXPECT_EQ(hit.triangle, 0);
  // Building again replaces the old content; the ray below would otherwise still hit the first
  // triangle.
  bvh.Build({}, {});
  EXPECT_TRUE(bvh.empty());
  EXPECT_FALSE(bvh.Raycast({0, 0, -1}, {0, 0, 1}, INFINITY, hit));
  Vector3 point;
  EXPECT_FALSE(bvh.ClosestPoint({0, 0, 0}, hit, point));
}

TEST(TriangleBvh, ManyTrianglesInOneSpotStillWork) {
  // Identical triangles cannot be split; they end up in one large leaf.
  std::vector<Vector3> p{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  std::vector<uint32_t> idx;
  for (int i = 0; i < 100; ++i) idx.insert(idx.end(), {0, 1, 2});
  TriangleBvh bvh;
  bvh.Build(p, idx);
  TriangleBvh::Hit hit;
  ASSERT_TRUE(bvh.Raycast({0.2f, 0.2f, -1}, {0, 0, 1}, INFINITY, hit));
  // The ray starts at z = -1 and the triangles lie at z = 0. Which of the hundred is reported is
  // left open.
  EXPECT_NEAR(hit.distance, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace sp
