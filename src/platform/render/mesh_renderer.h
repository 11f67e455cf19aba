#pragma once
// Draws a mesh at its object's transform.
#include <memory>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace sp {

enum class PrimitiveType { None, Cube, Sphere, Quad, Plane };

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh() const { return m_mesh; }
  void setMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
  const Mesh* drawnMesh() override { return m_mesh.get(); }

  static void DescribeFields(Fields<MeshRenderer>& f);  // m_mesh (glTF asset), m_primitive, m_materials

 protected:
  void OnCreated() override;

 private:
  std::shared_ptr<Mesh> m_mesh{};
  PrimitiveType m_primitive{PrimitiveType::None};  // a built-in shape when no mesh is given
};

}  // namespace sp
