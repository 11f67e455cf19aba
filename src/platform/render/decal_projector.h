#pragma once
// Projects its material's main texture ("Base_Map") onto the surfaces inside a box: the box is
// `size` around the object, and the texture is projected along the object's forward axis (+Z).
#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class DecalProjector : public Component {
 public:
  DecalProjector();
  std::shared_ptr<Material> material() const { return m_material; }  // never none
  void setMaterial(std::shared_ptr<Material> m);
  Vector3 size() const { return m_size; }
  void setSize(Vector3 s) { m_size = s; }
  Matrix4 worldToDecalMatrix() const;  // the box maps to -0.5..0.5 on each axis

  static void DescribeFields(Fields<DecalProjector>& f);  // m_size, m_texture, m_color, m_material

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::shared_ptr<Material> m_material{};
  Vector3 m_size{1, 1, 1};
};

}  // namespace sp
