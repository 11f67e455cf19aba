/*
 * Sends texture copies to the running GlesDevice and reads its counters. Both Blit overloads go
 * through TintedBlit, which checks the device first and the source second, logging an error and
 * drawing nothing if either is missing. The device is looked up anew on each call, so no pointer
 * to it is kept here.
 */
#include "platform/render/graphics.h"

#include "platform/core/log.h"
#include "platform/render/gles_device.h"

namespace sp {

bool Graphics::available() { return GlesDevice::current() != nullptr; }

namespace {
void TintedBlit(const std::shared_ptr<TextureBase>& source, const std::shared_ptr<RenderTexture>& dest, Color tint) {
  GlesDevice* device = GlesDevice::current();
  if (!device) {
    Log::Error("Graphics::Blit needs the renderer, and none is running.");
    return;
  }
  if (!source || source->isDestroyed()) {
    Log::Error("Graphics::Blit: the source texture is missing or destroyed.");
    return;
  }
  device->Blit(source.get(), dest.get(), tint);
}
}  // namespace

void Graphics::Blit(const std::shared_ptr<TextureBase>& source, const std::shared_ptr<RenderTexture>& dest) {
  TintedBlit(source, dest, Color(1, 1, 1, 1));
}

void Graphics::Blit(const std::shared_ptr<TextureBase>& source, const std::shared_ptr<RenderTexture>& dest, const Material& material) {
  // Only the color is taken from the material; its textures and shading play no part.
  TintedBlit(source, dest, material.color());
}

int Graphics::drawCallsLastFrame() {
  GlesDevice* device = GlesDevice::current();
  // 0 also when no renderer runs; available() tells the two cases apart.
  return device ? device->drawCalls() : 0;
}

int Graphics::uiDrawCallsLastFrame() {
  GlesDevice* device = GlesDevice::current();
  return device ? device->uiDrawCalls() : 0;
}

size_t Graphics::peakTextureBytes() {
  GlesDevice* device = GlesDevice::current();
  return device ? device->peakTextureBytes() : 0;
}

}  // namespace sp
