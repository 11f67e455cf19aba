#pragma once
// A texture (or render texture, or a video's frames) drawn in the element's rectangle.
#include <memory>

#include "platform/render/texture_base.h"
#include "platform/ui/graphic.h"

namespace sp {

class RawImage : public Graphic {
 public:
  std::shared_ptr<TextureBase> texture() const { return m_texture; }
  void setTexture(std::shared_ptr<TextureBase> t) { m_texture = std::move(t); }
  Rect uvRect() const { return m_uvRect; }
  void setUvRect(Rect r) { m_uvRect = r; }
  void Populate(UiQuads& out, float pixelsPerUnit) override;

  static void DescribeFields(Fields<RawImage>& f);  // m_texture (an image asset), m_uvRect [x, y, w, h]

 private:
  std::shared_ptr<TextureBase> m_texture{};
  Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace sp
