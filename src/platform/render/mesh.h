#pragma once
// Triangle mesh data kept on the CPU (physics ray-casts it, the painter reads its texture
// coordinates) with a GPU copy made when it is drawn. Setters mark the GPU copy stale.
// Texture coordinates follow the texture's convention: (0, 0) is the bottom-left of the image.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sp {

struct SubMesh {
  uint32_t indexStart{0};
  uint32_t indexCount{0};
};

using BoneIndices = glm::u16vec4;

class Mesh : public Object {
 public:
  ~Mesh() override;

  static std::shared_ptr<Mesh> Create(std::string name = "Mesh");
  // The first mesh of a glTF file (.glb or .gltf); nullptr and the reason on failure.
  static std::shared_ptr<Mesh> LoadAsset(const std::string& fullPath, std::string* error);
  static std::shared_ptr<Mesh> Placeholder() { return Create("Missing"); }  // empty: draws nothing
  static std::shared_ptr<Mesh> CreateCube(float size = 1);  // centred, 24 vertices, each face uv 0..1
  static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> CreateQuad(float width = 1, float height = 1);   // in x-y, facing -Z
  static std::shared_ptr<Mesh> CreatePlane(float width = 10, float depth = 10);  // in x-z, facing +Y

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }

  const std::vector<Vector3>& vertices() const { return m_vertices; }
  void setVertices(std::vector<Vector3> v);
  const std::vector<Vector3>& normals() const { return m_normals; }
  void setNormals(std::vector<Vector3> n);
  const std::vector<Vector2>& uv() const { return m_uv; }
  void setUv(std::vector<Vector2> uv);
  const std::vector<Color>& colors() const { return m_colors; }  // empty: white
  void setColors(std::vector<Color> c);
  // Three indices per triangle, all submeshes one after another.
  const std::vector<uint32_t>& triangles() const { return m_triangles; }
  void setTriangles(std::vector<uint32_t> t);  // one submesh covering all
  const std::vector<SubMesh>& subMeshes() const { return m_subMeshes; }
  void setSubMeshes(std::vector<SubMesh> s);
  int subMeshCount() const { return int(m_subMeshes.size()); }
  // Skinning: up to four bones per vertex, and each bone's inverse bind matrix.
  const std::vector<BoneIndices>& boneIndices() const { return m_boneIndices; }
  const std::vector<Vector4>& boneWeights() const { return m_boneWeights; }
  void setBoneWeights(std::vector<BoneIndices> indices, std::vector<Vector4> weights);
  const std::vector<Matrix4>& bindposes() const { return m_bindposes; }
  void setBindposes(std::vector<Matrix4> b);

  int vertexCount() const { return int(m_vertices.size()); }
  int triangleCount() const { return int(m_triangles.size() / 3); }
  const Bounds& bounds() const { return m_bounds; }
  void RecalculateBounds();
  void RecalculateNormals();
  void MarkChanged();                          // after editing through the setters' vectors
  uint64_t version() const { return m_version; }  // grows with every change (physics rebuilds on it)
  std::shared_ptr<Mesh> Copy() const;

 private:
  friend class GlesDevice;
  std::string m_name{"Mesh"};
  std::vector<Vector3> m_vertices{};
  std::vector<Vector3> m_normals{};
  std::vector<Vector2> m_uv{};
  std::vector<Color> m_colors{};
  std::vector<uint32_t> m_triangles{};
  std::vector<SubMesh> m_subMeshes{};
  std::vector<BoneIndices> m_boneIndices{};
  std::vector<Vector4> m_boneWeights{};
  std::vector<Matrix4> m_bindposes{};
  Bounds m_bounds{};
  uint64_t m_version{1};
  uint64_t m_indexVersion{1};  // grows when the triangles change
  // GPU copy, owned by the GL device (a cache, so a const mesh may fill it).
  mutable uint32_t m_glVertexArray{0};
  mutable uint32_t m_glVertexBuffer{0};
  mutable uint32_t m_glIndexBuffer{0};
  mutable uint64_t m_glVersion{0};
  mutable uint64_t m_glIndexVersion{0};
  mutable uint64_t m_glGeneration{0};
};

}  // namespace sp
