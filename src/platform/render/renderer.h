#pragma once
// Base of the components that draw a mesh: the materials (one per submesh) and the world box.
// sharedMaterial* are shared with every renderer that uses the same material; material() makes
// this renderer's own copy on first use, so changing it changes only this renderer.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/render/material.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Mesh;

class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials[0]; }
  void setSharedMaterial(std::shared_ptr<Material> material);
  std::shared_ptr<Material> material();                 // this renderer's own copy of the first material
  std::vector<std::shared_ptr<Material>> materials();  // own copies of all of them

  virtual const Mesh* drawnMesh() { return nullptr; }  // the mesh as it is drawn (posed for skinned ones)
  Bounds bounds();                                      // world space
  int sortingOrder() const { return m_sortingOrder; }
  void setSortingOrder(int order) { m_sortingOrder = order; }

  // Scene field "m_materials": an array of material asset paths, or inline objects
  // {"shading": "lit", "texture": "path", "color": "#RRGGBB"}, both read as a MaterialDescription.
  static void DescribeFields(Fields<Renderer>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::vector<std::shared_ptr<Material>> m_materials{};
  std::vector<bool> m_ownCopy{};  // which entries are this renderer's own copies
  int m_sortingOrder{0};
};

}  // namespace sp
