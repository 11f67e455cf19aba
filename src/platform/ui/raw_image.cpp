/*
 * Draws one quad over the element's rectangle, sampling a chosen part of a texture, and describes
 * the texture and that part for loading, cloning and saving.
 */
#include "platform/ui/raw_image.h"

#include "platform/render/texture.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

namespace sp {

void RawImage::Populate(UiQuads& out, float) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  // Without a live texture, out.texture stays as the caller left it; the renderer clears it
  // beforehand, so a plain rectangle in the element's color is drawn.
  if (m_texture && !m_texture->isDestroyed()) out.texture = m_texture.get();
  out.AddQuad(r.min(), r.max(), m_uvRect.min(), m_uvRect.max(), color() * tint());
}

void RawImage::DescribeFields(Fields<RawImage>& f) {
  f.Inherit<Graphic>();
  f.Add({"m_texture",
         [](RawImage& o, const nlohmann::json& j, FieldReader& r) {
           std::shared_ptr<Texture> t;
           if (!ReadValue(j, t, r)) return false;
           o.m_texture = t;
           return true;
         },
         [](const RawImage& s, RawImage& d, const CloneMap&) { d.m_texture = s.m_texture; },
         "asset Texture", [](const RawImage& o) { return WriteValue(o.m_texture); }});
  f.Add({"m_uvRect",
         [](RawImage& o, const nlohmann::json& j, FieldReader& r) {
           // The four numbers are x, y, width, height: (0.5, 0, 0.5, 1) shows the right half. A
           // failed read keeps the old rectangle.
           Vector4 v(0, 0, 1, 1);
           if (!ReadValue(j, v, r)) return false;
           o.m_uvRect = Rect{v.x, v.y, v.z, v.w};
           return true;
         },
         [](const RawImage& s, RawImage& d, const CloneMap&) { d.m_uvRect = s.m_uvRect; },
         "vector4", [](const RawImage& o) { return WriteValue(Vector4(o.m_uvRect.x, o.m_uvRect.y, o.m_uvRect.width, o.m_uvRect.height)); }});
}

}  // namespace sp
