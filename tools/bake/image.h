#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sp::bake {

// RGBA image in float, premultiplied alpha, rows top to bottom. All art is drawn into these.
struct Image {
  int width{0};
  int height{0};
  std::vector<glm::vec4> pixels{};

  Image() = default;
  Image(int w, int h, glm::vec4 fill = glm::vec4(0.0f));

  glm::vec4& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const glm::vec4& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  glm::vec4 SampleBilinear(glm::vec2 uv) const;  // uv in 0..1, clamped, premultiplied result

  void Over(const Image& top, int dx = 0, int dy = 0);  // composite `top` at (dx, dy)
  Image Downsampled(int factor) const;                   // box filter
  Image Resized(int w, int h) const;                     // area/bilinear resize
  void BlurAlpha(float radius);                          // three box passes, all channels
  std::vector<uint8_t> ToRgba8() const;                  // straight alpha, sRGB bytes
};

glm::vec4 Premul(glm::vec4 straight);
glm::vec4 Rgb(int hex, float alpha = 1.0f);  // 0xRRGGBB to straight RGBA
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t);

}  // namespace sp::bake
