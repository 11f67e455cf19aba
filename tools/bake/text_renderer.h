#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "canvas.h"

namespace sp::bake {

struct LabelStyle {
  float size{48.0f};          // pixel size of the face
  float bold{1.5f};           // extra stroke weight in pixels
  glm::vec4 top{1.0f};        // fill, vertical gradient from top ...
  glm::vec4 bottom{1.0f};     // ... to bottom of the ink
  float outline{0.0f};        // outline width in pixels, 0 for none
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec2 shadowOffset{0.0f, 0.0f};
  float shadowBlur{0.0f};     // 0 for no shadow
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
};

// Text on sprites, in Latin and Chinese from one face. Thread-safe; FreeType calls are serialised.
class TextRenderer {
 public:
  explicit TextRenderer(const std::string& fontPath);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Coverage mask of `utf8` (alpha only, premultiplied white), tight around the ink plus `pad` pixels.
  Image Mask(const std::string& utf8, float size, float bold, float stroke, int pad) const;
  float Width(const std::string& utf8, float size, float bold) const;  // ink width in pixels

  // Draws a label centred on `center` (ink box centre).
  void Draw(Canvas& canvas, const std::string& utf8, glm::vec2 center, const LabelStyle& style) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl{};
  mutable std::mutex m_mutex{};
};

const TextRenderer& Font();  // the game's face, opened on first use

}  // namespace sp::bake
