/*
 * Supplies a built-in shape to a renderer created without a mesh, and lists the fields it is read
 * from.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/scene/fields.h"

namespace sp {

void MeshRenderer::OnCreated() {
  // A mesh already set wins over the primitive. With None and no mesh, m_mesh stays null.
  if (m_mesh) return;
  switch (m_primitive) {
    case PrimitiveType::Cube: m_mesh = Mesh::CreateCube(); break;
    case PrimitiveType::Sphere: m_mesh = Mesh::CreateSphere(); break;
    case PrimitiveType::Quad: m_mesh = Mesh::CreateQuad(); break;
    case PrimitiveType::Plane: m_mesh = Mesh::CreatePlane(); break;
    case PrimitiveType::None: break;
  }
}

void MeshRenderer::DescribeFields(Fields<MeshRenderer>& f) {
  f.Inherit<Renderer>();
  f.Field("m_mesh", &MeshRenderer::m_mesh);
  f.Field("m_primitive", &MeshRenderer::m_primitive);
}

}  // namespace sp
