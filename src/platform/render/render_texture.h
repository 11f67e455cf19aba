#pragma once
// A texture that lives only on the GPU and can be drawn into: a camera target, a blit target,
// or the active render target that Texture::ReadPixels reads from.
#include <memory>

#include "platform/render/texture_base.h"

namespace sp {

class RenderTexture : public TextureBase {
 public:
  // nullptr (and an error) for a size of 0 or above Texture::kMaxSize. depthBits: 0, 16, 24 or 32.
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);
  // From a pool of released ones of the same size and depth, or new; hand it back with ReleaseTemporary.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  static void ClearTemporaryPool();  // drops every released temporary

  // The render target that reads come from; nullptr is the screen.
  static std::shared_ptr<RenderTexture> active();
  static void setActive(std::shared_ptr<RenderTexture> texture);

  ~RenderTexture() override;
  int depthBits() const { return m_depthBits; }
  void Destroy() override;

 private:
  friend class GlesDevice;
  int m_depthBits{0};
  uint32_t m_glFramebuffer{0};
  uint32_t m_glDepth{0};
  bool m_temporaryInUse{false};
};

}  // namespace sp
