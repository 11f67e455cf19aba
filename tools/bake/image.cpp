/*
 * Implements a floating-point RGBA image with compositing, scaling, blurring and conversion to
 * bytes. Pixels are expected to have their colour multiplied by alpha: this lets Over add layers
 * directly and lets averages ignore the colour of transparent pixels. ToRgba8 undoes the
 * multiplication, so it belongs at the very end.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace sp::bake {

Image::Image(int w, int h, glm::vec4 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

glm::vec4 Premul(glm::vec4 c) { return glm::vec4(glm::vec3(c) * c.a, c.a); }

// Takes 0xRRGGBB and leaves the colour unmultiplied; with alpha below 1 it needs Premul before
// blending.
glm::vec4 Rgb(int hex, float alpha) {
  return glm::vec4(((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha);
}

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

glm::vec4 Image::SampleBilinear(glm::vec2 uv) const {
  // Pixel centres lie at half positions: in a width of 4, uv.x = 0.5 gives 1.5, midway between
  // pixels 1 and 2. Clamping repeats the border pixels.
  const float fx = std::clamp(uv.x * width - 0.5f, 0.0f, static_cast<float>(width - 1));
  const float fy = std::clamp(uv.y * height - 0.5f, 0.0f, static_cast<float>(height - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const float tx = fx - x0, ty = fy - y0;
  const glm::vec4 a = Mix(at(x0, y0), at(x1, y0), tx);
  const glm::vec4 b = Mix(at(x0, y1), at(x1, y1), tx);
  return Mix(a, b, ty);
}

// The offset may be negative; parts falling outside this image are skipped.
void Image::Over(const Image& top, int dx, int dy) {
  for (int y = 0; y < top.height; ++y) {
    const int ty = y + dy;
    if (ty < 0 || ty >= height) continue;
    for (int x = 0; x < top.width; ++x) {
      const int tx = x + dx;
      if (tx < 0 || tx >= width) continue;
      const glm::vec4 s = top.at(x, y);
      glm::vec4& d = at(tx, ty);
      d = s + d * (1.0f - s.a);
    }
  }
}

// Pixels beyond the last full block are dropped: a width of 10 at factor 4 gives 2 columns from
// the first 8.
Image Image::Downsampled(int factor) const {
  Image out(width / factor, height / factor);
  const float inv = 1.0f / (factor * factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      glm::vec4 sum(0.0f);
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) sum += at(x * factor + i, y * factor + j);
      out.at(x, y) = sum * inv;
    }
  return out;
}

Image Image::Resized(int w, int h) const {
  // Whole-number reductions, equal on both axes, take the exact block average.
  if (w * 2 <= width && h * 2 <= height && width % w == 0 && height % h == 0 && width / w == height / h)
    return Downsampled(width / w);
  // Area-average: supersample each target pixel on a 4x4 grid of bilinear taps.
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::vec4 sum(0.0f);
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
          sum += SampleBilinear({(x + (i + 0.5f) / 4.0f) / w, (y + (j + 0.5f) / 4.0f) / h});
      out.at(x, y) = sum / 16.0f;
    }
  return out;
}

namespace {

void BoxPass(std::vector<glm::vec4>& px, int w, int h, int r, bool horizontal) {
  const int len = horizontal ? w : h;
  const int lines = horizontal ? h : w;
  std::vector<glm::vec4> line(len);
  const float inv = 1.0f / (2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    auto idx = [&](int i) { return horizontal ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l; };
    for (int i = 0; i < len; ++i) line[i] = px[idx(i)];
    glm::vec4 acc(0.0f);
    // Outside pixels count as transparent, so blurred shapes fade at the border; the clamp only
    // keeps the index valid.
    for (int i = -r; i <= r; ++i) acc += line[std::clamp(i, 0, len - 1)] * (i < 0 || i >= len ? 0.0f : 1.0f);
    for (int i = 0; i < len; ++i) {
      px[idx(i)] = acc * inv;
      // Slides the window by one pixel, so the cost does not depend on the radius.
      const int add = i + r + 1, sub = i - r;
      if (add < len) acc += line[add];
      if (sub >= 0) acc -= line[sub];
    }
  }
}

}  // namespace

void Image::BlurAlpha(float radius) {
  // Three box passes approximate a Gaussian. A radius of 10 gives r = 6, a window of 13. At least
  // 1 is used, so even radius 0 blurs, and all four channels are affected.
  const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(pixels, width, height, r, true);
    BoxPass(pixels, width, height, r, false);
  }
}

std::vector<uint8_t> Image::ToRgba8() const {
  std::vector<uint8_t> out(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const glm::vec4 p = glm::clamp(pixels[i], 0.0f, 1.0f);
    const float a = p.a;
    // Nearly transparent pixels become black, avoiding a division by zero. A stored (0.5, 0, 0,
    // 0.5) comes out as 255, 0, 0, 128.
    const glm::vec3 c = a > 1e-5f ? glm::clamp(glm::vec3(p) / a, 0.0f, 1.0f) : glm::vec3(0.0f);
    out[i * 4 + 0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
    out[i * 4 + 1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
    out[i * 4 + 2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
    out[i * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
  }
  return out;
}

}  // namespace sp::bake
