#pragma once
// Textures of one colour, uploaded and ready to draw or stamp with.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/texture.h"

namespace sp::test {

inline std::shared_ptr<Texture> SolidTexture(int width, int height, Color c) {
  auto t = Texture::Create(width, height);
  t->Fill(c);
  t->Apply();
  return t;
}

// A square brush stamp: white, with `alpha` everywhere.
inline std::shared_ptr<Texture> SolidStamp(int size, std::uint8_t alpha = 255) {
  auto t = Texture::Create(size, size);
  t->SetPixels32(std::vector<Color32>(size_t(size) * size_t(size), Color32{255, 255, 255, alpha}));
  return t;
}

}  // namespace sp::test
