#pragma once
// Small helpers for painting textures in model space: anti-aliased coverage from a distance and
// colour layering.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace sp::bake::paint {

// Coverage of a shape at signed distance d, with the edge blurred over `aa` units.
inline float Cover(float d, float aa) { return std::clamp(0.5f - d / std::max(aa, 1e-6f), 0.0f, 1.0f); }

inline glm::vec4 Layer(glm::vec4 base, glm::vec4 top, float coverage) {
  return glm::mix(base, glm::vec4(glm::vec3(top), 1.0f), std::clamp(coverage * top.a, 0.0f, 1.0f));
}

inline float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Distance to an ellipse in the plane (approximate, fine near the edge).
inline float Ellipse(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
  const glm::vec2 q = (p - c) / r;
  const float k = glm::length(q);
  if (k < 1e-6f) return -std::min(r.x, r.y);
  return (k - 1.0f) / glm::length(q / (r * k));
}

inline float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

inline float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// Slight darkening towards the bottom of a part, so flat colours still read as round.
inline glm::vec4 Shade(glm::vec4 c, float amount) { return glm::vec4(glm::vec3(c) * (1.0f - amount), c.a); }

}  // namespace sp::bake::paint
