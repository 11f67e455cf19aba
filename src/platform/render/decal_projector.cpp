/*
 * Holds a decal's box and material, and lists the projector in RenderWorld while the component is
 * enabled. The box is read from the transform anew for each matrix, so nothing has to be refreshed
 * when the object moves. A material is replaced but not removed, which lets the shorthand fields
 * write through it without a null check.
 */
#include "platform/render/decal_projector.h"

#include "platform/core/transform.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"

namespace sp {

DecalProjector::DecalProjector() : m_material(Material::Create(Shading::Transparent)) {}

void DecalProjector::setMaterial(std::shared_ptr<Material> m) { m_material = m ? std::move(m) : Material::Create(Shading::Transparent); }

Matrix4 DecalProjector::worldToDecalMatrix() const {
  const Transform& t = transform();
  // Points are scaled, then rotated, then moved. The floor of 1e-6 keeps the matrix invertible
  // when a size or scale is 0. Unrotated at the origin with size (2, 1, 1), world x = 1 maps to
  // 0.5, the box's edge.
  const Matrix4 decalToWorld = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                               glm::scale(Matrix4(1.0f), glm::max(glm::abs(m_size * t.lossyScale()), Vector3(1e-6f)));
  return glm::inverse(decalToWorld);
}

void DecalProjector::OnEnabled() { RenderWorld::Join(RenderWorld::instance().decals, this); }
void DecalProjector::OnDisabled() { RenderWorld::Leave(RenderWorld::instance().decals, this); }

void DecalProjector::DescribeFields(Fields<DecalProjector>& f) {
  f.Field("m_size", &DecalProjector::m_size);
  // A clone gets its own material. The shorthands below copy nothing, because that material
  // already carries the image and tint.
  f.Add({"m_material",
         [](DecalProjector& o, const nlohmann::json& j, FieldReader& r) {
           std::shared_ptr<Material> m;
           if (!ReadValue(j, m, r)) return false;
           o.setMaterial(m);
           return true;
         },
         [](const DecalProjector& s, DecalProjector& d, const CloneMap&) { d.m_material = s.m_material->Clone(); },
         "asset Material", [](const DecalProjector& o) { return WriteValue(o.m_material); }});
  // Shorthands for the material's image and tint.
  f.Add({"m_texture",
         [](DecalProjector& o, const nlohmann::json& j, FieldReader& r) {
           std::shared_ptr<Texture> t;
           if (!ReadValue(j, t, r)) return false;
           o.m_material->setMainTexture(t);
           return true;
         },
         [](const DecalProjector&, DecalProjector&, const CloneMap&) {},
         "asset Texture", [](const DecalProjector& o) { return WriteValue(o.m_material->mainTexture()); }});
  f.Add({"m_color",
         [](DecalProjector& o, const nlohmann::json& j, FieldReader& r) {
           Color c{1, 1, 1, 1};
           if (!ReadValue(j, c, r)) return false;
           o.m_material->setColor(c);
           return true;
         },
         [](const DecalProjector&, DecalProjector&, const CloneMap&) {},
         "color or vector4", [](const DecalProjector& o) { return WriteValue(o.m_material->color()); }});
}

}  // namespace sp
