#pragma once
// Signed distance functions in pixel units (negative inside). Shapes are drawn from these with
// analytic anti-aliasing, and soft shadows and outlines fall out of the same distances.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace sp::bake::sdf {

using glm::vec2;

inline float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

inline float Box(vec2 p, vec2 c, vec2 half, float radius) {
  const vec2 q = glm::abs(p - c) - half + radius;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

inline float Segment(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Not exact away from the outline, which is all anti-aliasing needs.
inline float Ellipse(vec2 p, vec2 c, vec2 radii) {
  const vec2 q = (p - c) / radii;
  const float k = glm::length(q);
  if (k < 1e-6f) return -std::min(radii.x, radii.y);
  const vec2 grad = q / (radii * k);
  return (k - 1.0f) / std::max(glm::length(grad), 1e-6f);
}

inline float Polygon(vec2 p, const std::vector<vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Distance to an open polyline (a stroke's centre line).
inline float Polyline(vec2 p, const std::vector<vec2>& v, float r) {
  float d = 1e9f;
  for (size_t i = 0; i + 1 < v.size(); ++i) d = std::min(d, Segment(p, v[i], v[i + 1], 0.0f));
  return d - r;
}

// Arc of a circle between angles a0 and a1 (radians, y down), drawn with half-width r.
inline float Arc(vec2 p, vec2 c, float radius, float a0, float a1, float r) {
  const vec2 q = p - c;
  float a = std::atan2(q.y, q.x);
  const float mid = 0.5f * (a0 + a1), half = 0.5f * (a1 - a0);
  float da = std::remainder(a - mid, 6.2831853f);
  if (std::fabs(da) <= half) return std::fabs(glm::length(q) - radius) - r;
  const float e = da > 0 ? a1 : a0;
  return glm::length(q - radius * vec2(std::cos(e), std::sin(e))) - r;
}

inline std::vector<vec2> StarPoints(vec2 c, float outer, float inner, int points, float rotation = 0.0f) {
  std::vector<vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = rotation - 1.5707963f + i * 3.14159265f / points;
    const float r = i % 2 == 0 ? outer : inner;
    v.push_back(c + r * vec2(std::cos(a), std::sin(a)));
  }
  return v;
}

inline std::vector<vec2> HeartPoints(vec2 c, float size) {
  std::vector<vec2> v;
  for (int i = 0; i < 96; ++i) {
    const float t = i * 6.2831853f / 96.0f;
    const float x = 16.0f * std::pow(std::sin(t), 3.0f);
    const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
    v.push_back(c + vec2(x, -y - 2.0f) * (size / 17.0f));
  }
  return v;
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float SmoothUnion(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

}  // namespace sp::bake::sdf
