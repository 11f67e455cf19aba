#include "platform/render/renderer.h"

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"

namespace sp {

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  m_materials = std::move(materials);
  m_ownCopy.assign(m_materials.size(), false);
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (m_materials.empty()) m_materials.resize(1);
  m_ownCopy.resize(m_materials.size(), false);
  m_materials[0] = std::move(material);
  m_ownCopy[0] = false;
}

std::shared_ptr<Material> Renderer::material() {
  if (m_materials.empty()) setSharedMaterial(Material::Create());
  materials();
  return m_materials[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  m_ownCopy.resize(m_materials.size(), false);
  for (size_t i = 0; i < m_materials.size(); ++i) {
    if (m_ownCopy[i]) continue;
    m_materials[i] = m_materials[i] ? m_materials[i]->Clone() : Material::Create();
    m_ownCopy[i] = true;
  }
  return m_materials;
}

Bounds Renderer::bounds() {
  const Mesh* mesh = drawnMesh();
  if (!mesh) return Bounds{transform().position(), Vector3(0)};
  return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void Renderer::OnEnabled() { RenderWorld::Join(RenderWorld::instance().renderers, this); }
void Renderer::OnDisabled() { RenderWorld::Leave(RenderWorld::instance().renderers, this); }

namespace {
// One entry of "m_materials": an asset path or an inline description.
bool ReadMaterial(const nlohmann::json& j, std::shared_ptr<Material>& out, FieldReader& r) {
  if (j.is_string()) return ReadValue(j, out, r);
  if (!j.is_object()) return r.Error("expected a material asset path or an object {\"shading\", \"texture\", \"color\"}");
  out = Material::Create();
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const auto& v = it.value();
    if (key == "shading") {
      Shading s{};
      if (!v.is_string() || !Material::ParseShading(v.get<std::string>(), s)) ok = r.Error("\"shading\" must be \"lit\", \"unlit\", \"transparent\" or \"unlitTransparent\"");
      out->setShading(s);
    } else if (key == "texture") {
      std::shared_ptr<Texture> t;
      ok = ReadValue(v, t, r) && ok;
      out->setMainTexture(t);
    } else if (key == "color") {
      Color c{1, 1, 1, 1};
      ok = ReadValue(v, c, r) && ok;
      out->setColor(c);
    } else if (key == "doubleSided") {
      bool d = false;
      ok = ReadValue(v, d, r) && ok;
      out->setDoubleSided(d);
    } else {
      ok = r.Error(fmt::format("unknown material entry \"{}\"", key));
    }
  }
  return ok;
}
}  // namespace

void Renderer::DescribeFields(Fields<Renderer>& f) {
  f.Add({"m_materials",
         [](Renderer& o, const nlohmann::json& j, FieldReader& r) {
           if (!j.is_array()) return r.Error("expected an array of materials");
           std::vector<std::shared_ptr<Material>> list(j.size());
           bool ok = true;
           for (size_t i = 0; i < j.size(); ++i) ok = ReadMaterial(j[i], list[i], r) && ok;
           o.setSharedMaterials(std::move(list));
           return ok;
         },
         [](const Renderer& s, Renderer& d, const CloneMap&) {
           // A copy shares its original's materials, as drawn at the time of copying.
           d.m_materials = s.m_materials;
           d.m_ownCopy.assign(d.m_materials.size(), false);
         }});
  f.Field("m_sortingOrder", &Renderer::m_sortingOrder);
}

}  // namespace sp
