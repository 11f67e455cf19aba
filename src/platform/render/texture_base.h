#pragma once
// What every texture has: a size and a GPU copy. Texture (CPU pixels) and RenderTexture (GPU only)
// derive from it, so materials and blits take either. Textures are shared through std::shared_ptr;
// Destroy() frees the memory at once and the texture then reads as destroyed (drawn as missing).
#include <cstdint>

#include "platform/core/object.h"

namespace sp {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class TextureBase : public Object {
 public:
  ~TextureBase() override;

  int width() const { return m_width; }
  int height() const { return m_height; }
  FilterMode filterMode() const { return m_filter; }
  void setFilterMode(FilterMode mode) { m_filter = mode; m_samplerDirty = true; }
  WrapMode wrapMode() const { return m_wrap; }
  void setWrapMode(WrapMode mode) { m_wrap = mode; m_samplerDirty = true; }
  bool isDestroyed() const { return m_destroyed; }
  virtual void Destroy();  // frees pixels and the GPU copy now

 protected:
  friend class GlesDevice;
  int m_width{0};
  int m_height{0};
  FilterMode m_filter{FilterMode::Bilinear};
  WrapMode m_wrap{WrapMode::Clamp};
  bool m_destroyed{false};
  bool m_samplerDirty{true};
  // GPU copy, owned by the GL device; the generation tells a live context from a closed one.
  uint32_t m_glTexture{0};
  uint64_t m_glGeneration{0};
};

}  // namespace sp
