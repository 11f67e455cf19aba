/*
 * Releases the texture's GPU copy, on destruction or earlier through Destroy().
 */
#include "platform/render/texture_base.h"

#include "platform/render/gles_device.h"

namespace sp {

TextureBase::~TextureBase() { GlesDevice::Release(*this); }

void TextureBase::Destroy() {
  GlesDevice::Release(*this);
  m_destroyed = true;
}

}  // namespace sp
