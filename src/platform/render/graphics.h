#pragma once
// Immediate GPU operations outside the scene: copying textures and counting draw calls.
#include <cstddef>
#include <memory>

#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_base.h"

namespace sp {

class Graphics {
 public:
  // Draws `source` over the whole of `dest` (nullptr: the screen), stretched; with a material its
  // color tints the copy. Needs the renderer; logs an error and does nothing without one.
  static void Blit(const std::shared_ptr<TextureBase>& source, const std::shared_ptr<RenderTexture>& dest);
  static void Blit(const std::shared_ptr<TextureBase>& source, const std::shared_ptr<RenderTexture>& dest, const Material& material);
  static bool available();  // a renderer is running
  static int drawCallsLastFrame();
  static int uiDrawCallsLastFrame();
  static size_t peakTextureBytes();  // the most bytes of textures held in GL at once
};

}  // namespace sp
