/*
 * Creates render textures, reuses released temporaries and tracks the active one. GetTemporary
 * takes a match from the pool or creates one, and ReleaseTemporary puts it back. The pool and the
 * active slot share ownership, so a texture in either stays alive without other holders.
 */
#include "platform/render/render_texture.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gles_device.h"
#include "platform/render/texture.h"

namespace sp {

namespace {
std::shared_ptr<RenderTexture> g_active{};
std::vector<std::shared_ptr<RenderTexture>> g_pool{};  // released temporaries, ready for reuse
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
  if (width <= 0 || height <= 0 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
    Log::Error("A render texture of {} x {} refused: each side must be 1 to {} pixels.", width, height, Texture::kMaxSize);
    return nullptr;
  }
  auto rt = std::make_shared<RenderTexture>();
  rt->m_width = width;
  rt->m_height = height;
  // Depth is rounded up to 16 or capped at 24: 8 becomes 16, 32 becomes 24.
  rt->m_depthBits = depthBits <= 0 ? 0 : depthBits <= 16 ? 16 : 24;
  return rt;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
  // Rounded as in Create, so a request for 8 bits finds a pooled 16-bit texture.
  const int depth = depthBits <= 0 ? 0 : depthBits <= 16 ? 16 : 24;
  for (auto it = g_pool.begin(); it != g_pool.end(); ++it) {
    if ((*it)->m_width == width && (*it)->m_height == height && (*it)->m_depthBits == depth && !(*it)->m_destroyed) {
      // Copied before the erase, which could otherwise drop the last owner.
      auto rt = *it;
      g_pool.erase(it);
      rt->m_temporaryInUse = true;
      return rt;
    }
  }
  auto rt = Create(width, height, depthBits);
  if (rt) rt->m_temporaryInUse = true;
  return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  // The flag makes a second release do nothing, so a texture cannot enter the pool twice, and it
  // keeps out textures made with Create.
  if (!texture || !texture->m_temporaryInUse) return;
  texture->m_temporaryInUse = false;
  if (g_active == texture) g_active = nullptr;
  g_pool.push_back(texture);
  // A handful is plenty; the oldest go first.
  if (g_pool.size() > 8) g_pool.erase(g_pool.begin());
}

void RenderTexture::ClearTemporaryPool() { g_pool.clear(); }

std::shared_ptr<RenderTexture> RenderTexture::active() {
  // A destroyed texture is dropped from the active slot on the next query.
  if (g_active && g_active->m_destroyed) g_active = nullptr;
  return g_active;
}

void RenderTexture::setActive(std::shared_ptr<RenderTexture> texture) { g_active = std::move(texture); }

RenderTexture::~RenderTexture() { GlesDevice::Release(*this); }

void RenderTexture::Destroy() {
  // The destructor calls Release again later, so Release has to accept a texture it has already
  // handled.
  GlesDevice::Release(*this);
  TextureBase::Destroy();
}

}  // namespace sp
