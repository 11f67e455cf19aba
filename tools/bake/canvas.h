/*
 * Turns the distance from each pixel centre to a shape into a coverage, then blends a paint over
 * the pixel by that amount. Calls stack in order, so whatever lies behind must be drawn first. The
 * target holds premultiplied colour while paints give straight alpha; Blend converts between them.
 * A Canvas only refers to its image, which must outlive it.
 */
#pragma once
// Drawing on an Image with signed distance shapes and paints. A paint is any callable from a pixel
// position to a straight-alpha colour; constants and gradients are given here.
#include <algorithm>
#include <cmath>

#include "image.h"

namespace sp::bake {

struct Bounds {
  int x0{0}, y0{0}, x1{0}, y1{0};  // pixel rectangle, x1/y1 exclusive
};

struct Solid {
  glm::vec4 color{1.0f};
  glm::vec4 operator()(glm::vec2) const { return color; }
};

struct LinearGradient {
  glm::vec2 from{0.0f}, to{0.0f, 1.0f};
  glm::vec4 a{1.0f}, b{1.0f};
  glm::vec4 operator()(glm::vec2 p) const {
    const glm::vec2 d = to - from;
    // Projects p on the line between the ends and holds the end colours beyond them. The two ends
    // must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - from, d) / glm::dot(d, d), 0.0f, 1.0f);
    return Mix(a, b, t);
  }
};

struct RadialGradient {
  glm::vec2 center{0.0f};
  float radius{1.0f};
  glm::vec4 inner{1.0f}, outer{1.0f};
  glm::vec4 operator()(glm::vec2 p) const {
    return Mix(inner, outer, std::clamp(glm::length(p - center) / radius, 0.0f, 1.0f));
  }
};

class Canvas {
 public:
  explicit Canvas(Image& image) : m_image(image) {}

  Bounds All() const { return {0, 0, m_image.width, m_image.height}; }
  // The extra 1 is there because x1 and y1 are exclusive: centre 10 with half 3.5 gives 6 to 15,
  // so pixels 6 to 14.
  Bounds Around(glm::vec2 c, glm::vec2 half) const {
    return Clip({static_cast<int>(std::floor(c.x - half.x)), static_cast<int>(std::floor(c.y - half.y)),
                 static_cast<int>(std::ceil(c.x + half.x)) + 1, static_cast<int>(std::ceil(c.y + half.y)) + 1});
  }

  // Shape with anti-aliased edge; `opacity` scales the paint.
  template <class Shape, class Paint>
  void Fill(Shape shape, Paint paint, float opacity = 1.0f) { Fill(shape, paint, All(), opacity); }

  template <class Shape, class Paint>
  void Fill(Shape shape, Paint paint, Bounds b, float opacity = 1.0f) {
    b = Clip(b);
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) {
        const glm::vec2 p(x + 0.5f, y + 0.5f);
        // A ramp one pixel wide: distance -0.5 gives full cover, 0 gives half and 0.5 none. Shapes
        // must therefore measure in pixels.
        const float cov = std::clamp(0.5f - shape(p), 0.0f, 1.0f) * opacity;
        if (cov <= 0.0f) continue;
        Blend(x, y, paint(p), cov);
      }
  }

  // Soft shadow of a shape, offset and blurred by `blur` pixels.
  template <class Shape>
  void Shadow(Shape shape, glm::vec2 offset, float blur, glm::vec4 color, Bounds b) {
    b = Clip(b);
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) {
        const float d = shape(glm::vec2(x + 0.5f, y + 0.5f) - offset);
        // The fade runs from blur inside the edge to blur outside it, so bounds must leave room
        // for that and the offset. Blur must not be zero.
        const float t = std::clamp(0.5f - d / (2.0f * blur), 0.0f, 1.0f);
        const float cov = t * t * (3.0f - 2.0f * t);
        if (cov > 0.0f) Blend(x, y, color, cov);
      }
  }
  template <class Shape>
  void Shadow(Shape shape, glm::vec2 offset, float blur, glm::vec4 color) { Shadow(shape, offset, blur, color, All()); }

  // Premultiplied mask (alpha used) painted at an offset.
  template <class Paint>
  void FillMask(const Image& mask, glm::ivec2 at, Paint paint, float opacity = 1.0f) {
    for (int y = 0; y < mask.height; ++y) {
      const int ty = y + at.y;
      if (ty < 0 || ty >= m_image.height) continue;
      for (int x = 0; x < mask.width; ++x) {
        const int tx = x + at.x;
        if (tx < 0 || tx >= m_image.width) continue;
        const float cov = mask.at(x, y).a * opacity;
        if (cov > 0.0f) Blend(tx, ty, paint(glm::vec2(tx + 0.5f, ty + 0.5f)), cov);
      }
    }
  }

  // Does no clipping itself; the callers keep x and y inside the image.
  void Blend(int x, int y, glm::vec4 straight, float coverage) {
    const float a = straight.a * coverage;
    glm::vec4& d = m_image.at(x, y);
    d = glm::vec4(glm::vec3(straight) * a, a) + d * (1.0f - a);
  }

  Image& image() { return m_image; }

 private:
  // A rectangle wholly outside comes back with its end at or before its start, so the loops do not
  // run.
  Bounds Clip(Bounds b) const {
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, m_image.width), std::min(b.y1, m_image.height)};
  }
  Image& m_image;
};

}  // namespace sp::bake
