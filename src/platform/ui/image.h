#pragma once
// A sprite drawn in the element's rectangle: stretched (simple), nine-sliced by the sprite's
// border (sliced), or cut by fillAmount (filled, from the left or the bottom). Without a sprite
// it is a plain rectangle of its color.
#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace sp {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite() const { return m_sprite; }
  void setSprite(std::shared_ptr<Sprite> s) { m_sprite = std::move(s); }
  ImageType type() const { return m_type; }
  void setType(ImageType t) { m_type = t; }
  float fillAmount() const { return m_fillAmount; }
  void setFillAmount(float f);
  FillMethod fillMethod() const { return m_fillMethod; }
  void setFillMethod(FillMethod m) { m_fillMethod = m; }
  bool preserveAspect() const { return m_preserveAspect; }
  void setPreserveAspect(bool p) { m_preserveAspect = p; }
  Vector4 border() const;  // slicing border in sprite pixels: m_border when set, else the sprite's
  void setBorder(Vector4 b) { m_border = b; }
  void SetNativeSize();  // the sprite's size in canvas units
  void Populate(UiQuads& out, float pixelsPerUnit) override;
  // Only a plain rectangle counts: a sprite's own pixels may be see-through.
  bool opaque() const override;

  static void DescribeFields(Fields<Image>& f);  // m_sprite, m_type, m_fillAmount, m_fillMethod, m_preserveAspect, m_border

 private:
  std::shared_ptr<Sprite> m_sprite{};
  ImageType m_type{ImageType::Simple};
  float m_fillAmount{1};
  FillMethod m_fillMethod{FillMethod::Horizontal};
  bool m_preserveAspect{false};
  Vector4 m_border{0, 0, 0, 0};  // left, bottom, right, top; for sprites loaded from plain images
};

}  // namespace sp
