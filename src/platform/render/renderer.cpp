/*
 * Keeps a renderer's material slots and tells shared materials from its own copies. m_ownCopy runs
 * parallel to m_materials: the setters store shared materials and clear the flags, while
 * material() and materials() clone whatever is still shared before handing it out. Changing a
 * material obtained that way therefore leaves other users of the shared one alone. Enabling and
 * disabling moves the renderer in and out of RenderWorld's list.
 */
#include "platform/render/renderer.h"

#include "platform/core/log.h"
#include "platform/render/material_description.h"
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

// Makes a default material when there are no slots, so slot 0 exists. The call to materials()
// gives every slot its own copy, not just the first.
std::shared_ptr<Material> Renderer::material() {
  if (m_materials.empty()) setSharedMaterial(Material::Create());
  materials();
  return m_materials[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  m_ownCopy.resize(m_materials.size(), false);
  for (size_t i = 0; i < m_materials.size(); ++i) {
    // A slot is cloned once: with flags {true, false, false} only slots 1 and 2 are replaced, and
    // the next call returns the same three materials. A null slot gets a new default material.
    if (m_ownCopy[i]) continue;
    m_materials[i] = m_materials[i] ? m_materials[i]->Clone() : Material::Create();
    m_ownCopy[i] = true;
  }
  return m_materials;
}

Bounds Renderer::bounds() {
  const Mesh* mesh = drawnMesh();
  // With no mesh, a box of zero size at the object's position.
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
  return MaterialDescription::Read(j, out, r);
}
}  // namespace

void Renderer::DescribeFields(Fields<Renderer>& f) {
  f.Add({"m_materials",
         [](Renderer& o, const nlohmann::json& j, FieldReader& r) {
           if (!j.is_array()) return r.Error("expected an array of materials");
           std::vector<std::shared_ptr<Material>> list(j.size());
           bool ok = true;
           const std::string outer = r.field;
           for (size_t i = 0; i < j.size(); ++i) {
             // Errors then name the entry, such as "m_materials[2]"; the outer name is put back
             // after the loop.
             r.field = fmt::format("{}[{}]", outer, i);
             // ReadMaterial stands before `&& ok` so that later entries are still read after one
             // has failed.
             ok = ReadMaterial(j[i], list[i], r) && ok;
           }
           r.field = outer;
           // Set even after an error, so each entry keeps its index as its slot.
           o.setSharedMaterials(std::move(list));
           return ok;
         },
         [](const Renderer& s, Renderer& d, const CloneMap&) {
           // A copy shares its original's materials, as drawn at the time of copying.
           d.m_materials = s.m_materials;
           // All slots count as shared, so the copy clones them on its first material() or
           // materials() call.
           d.m_ownCopy.assign(d.m_materials.size(), false);
         },
         "array of asset Material or material record", [](const Renderer& o) { return WriteValue(o.m_materials); }});
  f.Field("m_sortingOrder", &Renderer::m_sortingOrder);
}

}  // namespace sp
