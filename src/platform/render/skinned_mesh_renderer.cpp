/*
 * Poses a mesh on the CPU. posedMesh() builds one matrix per bind pose, compares them with those
 * of the last run and calls Skin() only when the matrices, the mesh or its version differ. Skin()
 * writes into m_posed, which drawing and BakeMesh() then share.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/core/transform.h"
#include "platform/scene/fields.h"

namespace sp {

void SkinnedMeshRenderer::setSharedMesh(std::shared_ptr<Mesh> mesh) {
  m_mesh = std::move(mesh);
  // An empty list never equals the matrices posedMesh() builds, so the next call skins again.
  m_lastSkin.clear();
}

void SkinnedMeshRenderer::setBones(std::vector<Ref<SceneObject>> bones) {
  m_bones = std::move(bones);
  m_lastSkin.clear();
}

const Mesh& SkinnedMeshRenderer::posedMesh() {
  static const Mesh kEmpty;
  if (!m_mesh) return kEmpty;
  const auto& bind = m_mesh->bindposes();
  // Skin() indexes the weights by vertex, so their counts must match; otherwise the mesh is
  // returned undeformed.
  if (bind.empty() || m_bones.empty() || m_mesh->boneWeights().size() != m_mesh->vertices().size()) return *m_mesh;

  // Bone space to this object's space; a missing bone stays in its bind pose.
  const Matrix4 toLocal = transform().worldToLocalMatrix();
  std::vector<Matrix4> skin(bind.size(), Matrix4(1.0f));
  // Read right to left: mesh to bone, bone to world, world to this object. With the object at the
  // origin and a bone bound at x = 3 now at x = 5, a vertex at x = 3 goes to 0, then to 5.
  for (size_t i = 0; i < bind.size() && i < m_bones.size(); ++i)
    if (SceneObject* bone = m_bones[i].get()) skin[i] = toLocal * bone->transform().localToWorldMatrix() * bind[i];
  if (m_posed && m_posedFrom == m_mesh.get() && m_posedVersion == m_mesh->version() && skin == m_lastSkin) return *m_posed;
  Skin(skin);
  m_lastSkin = std::move(skin);
  return *m_posed;
}

void SkinnedMeshRenderer::Skin(const std::vector<Matrix4>& skin) {
  const Mesh& src = *m_mesh;
  // Copying brings along UVs, triangles and submeshes; while the source stays the same, only
  // positions and normals are rewritten.
  if (!m_posed || m_posedFrom != m_mesh.get() || m_posedVersion != src.version()) {
    m_posed = src.Copy();
    m_posed->setName(src.name() + " (posed)");
    m_posedFrom = m_mesh.get();
    m_posedVersion = src.version();
  }
  const auto& pos = src.vertices();
  const auto& nrm = src.normals();
  const auto& idx = src.boneIndices();
  const auto& wts = src.boneWeights();
  std::vector<Vector3> outPos(pos.size());
  std::vector<Vector3> outNrm(nrm.size());
  const size_t bones = skin.size();
  for (size_t v = 0; v < pos.size(); ++v) {
    Matrix4 m(0.0f);
    float total = 0;
    for (int k = 0; k < 4; ++k) {
      const float w = wts[v][k];
      if (w <= 0 || idx[v][k] >= bones) continue;
      m += skin[idx[v][k]] * w;
      total += w;
    }
    // Skipped influences leave a sum below 1, which would pull the vertex towards the origin:
    // weights 0.5 and 0.3 are scaled by 1.25. With no usable weight the vertex keeps its bind
    // position.
    if (total <= 0) m = Matrix4(1.0f);
    else if (total != 1.0f) m *= 1.0f / total;
    outPos[v] = Vector3(m * Vector4(pos[v], 1));
    if (v < nrm.size()) {
      // A w of 0 keeps translation out of the normal.
      const Vector3 n = Vector3(m * Vector4(nrm[v], 0));
      const float len = glm::length(n);
      outNrm[v] = len > 0 ? n / len : nrm[v];
    }
  }
  m_posed->setNormals(std::move(outNrm));
  m_posed->setVertices(std::move(outPos));
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) {
  const Mesh& posed = posedMesh();
  out.setName(posed.name());
  out.setUv(posed.uv());
  out.setColors(posed.colors());
  out.setTriangles(posed.triangles());
  out.setSubMeshes(posed.subMeshes());
  out.setNormals(posed.normals());
  out.setVertices(posed.vertices());
}

void SkinnedMeshRenderer::DescribeFields(Fields<SkinnedMeshRenderer>& f) {
  f.Inherit<Renderer>();
  f.Field("m_mesh", &SkinnedMeshRenderer::m_mesh);
  f.Field("m_bones", &SkinnedMeshRenderer::m_bones);
  f.Field("m_rootBone", &SkinnedMeshRenderer::m_rootBone);
}

}  // namespace sp
