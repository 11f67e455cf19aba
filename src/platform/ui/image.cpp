/*
 * Turns an image's settings into quads: one for a simple or filled image, up to nine for a sliced
 * one. Populate takes the texture and UV range from the sprite, shrinks the rectangle if the
 * aspect is to be kept, and only then slices or fills, so both work on the fitted rectangle.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

namespace sp {

void Image::setFillAmount(float f) { m_fillAmount = std::clamp(f, 0.0f, 1.0f); }

// A border set on the image overrides the sprite's; all zeros means use the sprite's.
Vector4 Image::border() const {
  if (m_border != Vector4(0)) return m_border;
  return m_sprite ? m_sprite->border() : Vector4(0);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !m_sprite) return;
  // At 100 pixels per unit one sprite pixel is one canvas unit; at 50, a sprite 200 pixels wide
  // becomes 400 units.
  const float k = 100.0f / m_sprite->pixelsPerUnit();
  rt->setSizeDelta(m_sprite->rect().size() * k);
}

bool Image::opaque() const {
  // A textured image is never reported opaque, since its pixels may be transparent.
  const bool plain = !m_sprite || !m_sprite->texture() || m_sprite->isDestroyed();
  return plain && (color() * tint()).a >= 1 && (m_type != ImageType::Filled || m_fillAmount >= 1);
}

void Image::Populate(UiQuads& out, float) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  const Color c = color() * tint();
  Vector2 uvLo(0), uvHi(1);
  Vector2 texSize(1);
  const Texture* tex = nullptr;
  if (m_sprite && m_sprite->texture() && !m_sprite->isDestroyed()) {
    tex = m_sprite->texture().get();
    texSize = Vector2(float(std::max(tex->width(), 1)), float(std::max(tex->height(), 1)));
    const Rect sr = m_sprite->rect();
    uvLo = sr.min() / texSize;
    uvHi = sr.max() / texSize;
    out.texture = const_cast<Texture*>(tex);
  }
  if (m_preserveAspect && m_sprite && m_sprite->rect().height > 0 && r.height > 0) {
    const float want = m_sprite->rect().width / m_sprite->rect().height;
    // A square sprite in a 300 by 100 rectangle gets width 100. The spare 200 is split by the
    // pivot: at 0.5, x moves by 100 and the picture is centred.
    if (r.width / r.height > want) {
      const float w = r.height * want;
      r.x += (r.width - w) * rt->pivot().x, r.width = w;
    } else {
      const float h = r.width / want;
      r.y += (r.height - h) * rt->pivot().y, r.height = h;
    }
  }
  if (m_type == ImageType::Sliced && m_sprite && border() != Vector4(0)) {
    // Borders keep their size in canvas units (100 sprite pixels per unit is one canvas unit per pixel).
    const float k = 100.0f / m_sprite->pixelsPerUnit();
    Vector4 b = border() * k;  // left, bottom, right, top
    // Borders too wide for the rectangle shrink together: 30 + 30 in a width of 40 scales both to
    // 20, leaving no middle.
    const float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1, sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1;
    b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
    // Taken from the unscaled border, so squeezed corners still show their whole part of the
    // sprite.
    const Vector4 ub = border() / Vector4(texSize.x, texSize.y, texSize.x, texSize.y);
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    const float us[4] = {uvLo.x, uvLo.x + ub.x, uvHi.x - ub.z, uvHi.x};
    const float vs[4] = {uvLo.y, uvLo.y + ub.y, uvHi.y - ub.w, uvHi.y};
    // Cells without width or height are skipped.
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j]) out.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
    return;
  }
  Vector2 lo = r.min(), hi = r.max();
  if (m_type == ImageType::Filled) {
    const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
    // Position and UV are cut by the same share, so the sprite is uncovered from its low edge, not
    // squashed: at 0.25, a width of 200 draws 50 with the first quarter of the UV range.
    hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * m_fillAmount;
    uvHi[axis] = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * m_fillAmount;
    if (m_fillAmount <= 0) return;
  }
  out.AddQuad(lo, hi, uvLo, uvHi, c);
}

void Image::DescribeFields(Fields<Image>& f) {
  f.Inherit<Graphic>();
  f.Field("m_sprite", &Image::m_sprite);
  f.Field("m_type", &Image::m_type);
  f.Field("m_fillAmount", &Image::m_fillAmount);
  f.Field("m_fillMethod", &Image::m_fillMethod);
  f.Field("m_preserveAspect", &Image::m_preserveAspect);
  f.Field("m_border", &Image::m_border);
}

}  // namespace sp
