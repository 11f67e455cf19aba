#pragma once
// Draws a mesh deformed by bones (skinned on the CPU). posedMesh() is the mesh in the pose that is
// drawn, in this object's local space, recomputed only when a bone has moved since the last call:
// physics ray-casts it, the renderer draws it.
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace sp {

class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh() const { return m_mesh; }
  void setSharedMesh(std::shared_ptr<Mesh> mesh);
  const std::vector<Ref<SceneObject>>& bones() const { return m_bones; }  // one per bind pose
  void setBones(std::vector<Ref<SceneObject>> bones);
  SceneObject* rootBone() const { return m_rootBone.get(); }
  void setRootBone(SceneObject* bone) { m_rootBone = bone; }

  const Mesh& posedMesh();     // current pose, positions and normals; the bind pose without bones
  void BakeMesh(Mesh& out);    // a copy of the current pose
  const Mesh* drawnMesh() override { return &posedMesh(); }

  static void DescribeFields(Fields<SkinnedMeshRenderer>& f);  // m_mesh, m_bones, m_rootBone, m_materials

 private:
  void Skin(const std::vector<Matrix4>& skinMatrices);

  std::shared_ptr<Mesh> m_mesh{};
  std::vector<Ref<SceneObject>> m_bones{};
  Ref<SceneObject> m_rootBone{};
  std::shared_ptr<Mesh> m_posed{};
  std::vector<Matrix4> m_lastSkin{};  // the matrices m_posed was made with
  const Mesh* m_posedFrom{nullptr};
  uint64_t m_posedVersion{0};
};

}  // namespace sp
