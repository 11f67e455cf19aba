/*
 * Builds the parametric shapes that models are assembled from. The shape functions return patches
 * holding closures from (s, t) to a part-local point, with quad counts beside them; no mesh is
 * sampled here. Closures capture their inputs by value, so they stay valid after the builder
 * returns. MakePart joins patches to a transform, typically from Place, and a paint function.
 */
#include "surface.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sp::bake {

namespace {

constexpr float kPi = 3.14159265358979f;

struct FaceBasis {
  glm::vec3 n, u, v;  // outward normal, right and down as seen from outside
};

// The order is the patch order promised to callers of BlobPatches. In each row u x v = -n;
// breaking that would mirror the face.
const FaceBasis kFaces[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

// Point at arc-length fraction t along a polyline.
glm::vec2 AlongPolyline(const std::vector<glm::vec2>& pts, float t) {
  float total = 0.0f;
  for (size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
  float target = t * total;
  for (size_t i = 1; i < pts.size(); ++i) {
    const float len = glm::length(pts[i] - pts[i - 1]);
    // The last segment accepts whatever remains, so rounding cannot run off the end. For segments
    // of length 1 and 3, t = 0.5 gives a target of 2: 1 is used up by the first, and f = 1/3 in
    // the second.
    if (target <= len || i + 1 == pts.size()) {
      const float f = len > 0.0f ? target / len : 0.0f;
      return pts[i - 1] + (pts[i] - pts[i - 1]) * f;
    }
    target -= len;
  }
  return pts.back();
}

// Height of a profile segment at a given radius (the segment runs monotonically in radius).
float HeightAtRadius(const std::vector<glm::vec2>& pts, float r) {
  for (size_t i = 1; i < pts.size(); ++i) {
    const float a = pts[i - 1].x, b = pts[i].x;
    // A radius that no segment spans falls through to the last one, where the clamp holds it to an
    // end point.
    if ((r >= std::min(a, b) && r <= std::max(a, b)) || i + 1 == pts.size()) {
      const float f = std::fabs(b - a) > 1e-9f ? (r - a) / (b - a) : 0.0f;
      return pts[i - 1].y + (pts[i].y - pts[i - 1].y) * std::clamp(f, 0.0f, 1.0f);
    }
  }
  return pts.back().y;
}

// Square to disc with little distortion (elliptical grid mapping).
glm::vec2 SquareToDisc(glm::vec2 q) {
  // Edge midpoints stay put and corners move onto the circle: (1, 1) becomes (0.707, 0.707), of
  // length 1.
  return {q.x * std::sqrt(std::max(0.0f, 1.0f - q.y * q.y * 0.5f)),
          q.y * std::sqrt(std::max(0.0f, 1.0f - q.x * q.x * 0.5f))};
}

}  // namespace

std::vector<Patch> BlobPatches(glm::vec3 radii, float exponent, int res, std::function<glm::vec3(glm::vec3)> deform) {
  std::vector<Patch> patches;
  for (const FaceBasis& f : kFaces) {
    Patch p;
    p.nu = p.nv = res;
    p.local = [f, radii, exponent, deform](glm::vec2 st) {
      // Equal-angle warp keeps the cells of each face close to the same size.
      const float x = std::tan((2.0f * st.x - 1.0f) * kPi * 0.25f);
      const float y = std::tan((2.0f * st.y - 1.0f) * kPi * 0.25f);
      const glm::vec3 d = glm::normalize(f.n + x * f.u + y * f.v);
      // Dividing by this p-norm puts d on the unit superellipsoid; with exponent 2, k is 1 and d
      // is unchanged. The radii scale it next, and deform sees the scaled point.
      const float k = std::pow(std::pow(std::fabs(d.x), exponent) + std::pow(std::fabs(d.y), exponent) +
                                   std::pow(std::fabs(d.z), exponent),
                               1.0f / exponent);
      glm::vec3 q = d / k * radii;
      return deform ? deform(q) : q;
    };
    patches.push_back(std::move(p));
  }
  return patches;
}

std::vector<Patch> LathePatches(const std::vector<glm::vec2>& profile, const std::vector<int>& breaks, int segments) {
  // Cuts must ascend strictly: repeated, backward and end indices are dropped. Seven points with
  // breaks {2, 2, 4, 6} give cuts 0, 2, 4, 6.
  std::vector<int> cuts{0};
  for (int b : breaks)
    if (b > cuts.back() && b < static_cast<int>(profile.size()) - 1) cuts.push_back(b);
  cuts.push_back(static_cast<int>(profile.size()) - 1);
  std::vector<Patch> patches;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    // Both end points are included, so adjacent patches share the profile point at the cut.
    const std::vector<glm::vec2> seg(profile.begin() + cuts[k], profile.begin() + cuts[k + 1] + 1);
    const int edges = static_cast<int>(seg.size()) - 1;
    Patch p;
    const bool topCap = seg.front().x < 1e-6f;
    const bool bottomCap = seg.back().x < 1e-6f;
    if (topCap || bottomCap) {
      const float rMax = std::max(seg.front().x, seg.back().x);
      // A quarter of the segments per side gives the square's outline as many edges as the band
      // beside it: 16 segments make a 4 x 4 cap.
      const int res = std::max(2, segments / 4);
      p.nu = p.nv = res;
      p.local = [seg, rMax, topCap](glm::vec2 st) {
        glm::vec2 q(2.0f * st.x - 1.0f, 2.0f * st.y - 1.0f);
        if (!topCap) q.y = -q.y;  // seen from below, image "down" points to the back
        const glm::vec2 d = SquareToDisc(q) * rMax;
        return glm::vec3(d.x, HeightAtRadius(seg, glm::length(d)), d.y);
      };
    } else {
      p.nu = segments;
      p.nv = std::max(1, edges);
      p.local = [seg](glm::vec2 st) {
        // s = 0 points to -Z, 0.5 to +Z and 0.75 to +X, so s runs rightwards seen from outside.
        const float a = kPi + 2.0f * kPi * st.x;  // seam at the back
        const glm::vec2 rp = AlongPolyline(seg, st.y);
        return glm::vec3(rp.x * std::sin(a), rp.y, rp.x * std::cos(a));
      };
    }
    patches.push_back(std::move(p));
  }
  return patches;
}

std::vector<Patch> TorusPatches(float R, float r, int segments, int sides, float arc) {
  Patch p;
  p.nu = segments;
  p.nv = sides;
  p.local = [R, r, arc](glm::vec2 st) {
    const float a = -arc * 0.5f + arc * st.x;  // centred on the front, seam at the back
    // As t grows the angle falls: top at 0, outer side at 0.25, bottom at 0.5, inner side at 0.75.
    const float phi = -2.0f * kPi * st.y + kPi * 0.5f;  // start on the top of the tube
    const glm::vec3 radial(std::sin(a), 0.0f, std::cos(a));
    return radial * (R + r * std::cos(phi)) + glm::vec3(0.0f, r * std::sin(phi), 0.0f);
  };
  return {p};
}

Part MakePart(const std::string& name, std::vector<Patch> patches, glm::mat4 transform, PaintFn paint) {
  Part p;
  p.name = name;
  p.patches = std::move(patches);
  p.transform = transform;
  p.paint = std::move(paint);
  return p;
}

// Points are scaled first, then rotated about Z, X and Y, and moved last. The rotation order
// matches Euler in the skeleton code.
glm::mat4 Place(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(eulerDegrees.y), glm::vec3(0, 1, 0));
  m = glm::rotate(m, glm::radians(eulerDegrees.x), glm::vec3(1, 0, 0));
  m = glm::rotate(m, glm::radians(eulerDegrees.z), glm::vec3(0, 0, 1));
  return glm::scale(m, scale);
}

}  // namespace sp::bake
