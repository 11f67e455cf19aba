#pragma once
// A glTF 2.0 model (.glb or .gltf): meshes, materials with their textures, the node hierarchy,
// skins and animations. Instantiate builds the node tree as scene objects with mesh renderers,
// skinned mesh renderers and bones as plain objects.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/animation_clip.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace sp {

class SceneObject;
class Transform;

class Model : public Object {
 public:
  struct Node {
    std::string name{};
    int parent{-1};
    std::vector<int> children{};
    Vector3 translation{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    int mesh{-1};
    int skin{-1};
  };
  struct Skin {
    std::vector<int> joints{};  // node indices, in the order of the mesh's bone indices
    std::vector<Matrix4> inverseBindMatrices{};
    int skeleton{-1};
  };

  // nullptr and the reason on failure. Buffers and images in files of their own are read beside
  // the model, never from outside the assets folder.
  static std::shared_ptr<Model> LoadAsset(const std::string& fullPath, std::string* error);
  static std::shared_ptr<Model> Placeholder() { return std::make_shared<Model>(); }  // empty: instantiates to a bare object
  void PrepareForDraw() {  // its textures' pixels uploaded now instead of at the first draw
    for (auto& t : m_textures) t->PrepareForDraw();
  }

  // A new object named `name` (the file's name when empty) holding the node tree.
  SceneObject* Instantiate(Transform* parent = nullptr, const std::string& name = "") const;
  // Builds the node tree under an existing object (what ModelInstance does).
  void BuildInto(SceneObject& root) const;

  const std::string& path() const { return m_path; }
  bool empty() const { return m_nodes.empty(); }
  const std::vector<Node>& nodes() const { return m_nodes; }
  const std::vector<int>& rootNodes() const { return m_roots; }
  const std::vector<std::shared_ptr<Mesh>>& meshes() const { return m_meshes; }
  const std::vector<std::vector<int>>& meshMaterials() const { return m_meshMaterials; }  // per mesh, per submesh; -1: default
  const std::vector<std::shared_ptr<Material>>& materials() const { return m_materials; }
  const std::vector<std::shared_ptr<Texture>>& textures() const { return m_textures; }
  const std::vector<Skin>& skins() const { return m_skins; }
  const std::vector<AnimationClip>& clips() const { return m_clips; }
  const AnimationClip* FindClip(const std::string& name) const;
  std::string NodePath(int node) const;  // "a/b/c" from the model's root

 private:
  friend struct GltfModelBuilder;
  std::string m_path{};
  std::vector<Node> m_nodes{};
  std::vector<int> m_roots{};
  std::vector<std::shared_ptr<Mesh>> m_meshes{};
  std::vector<std::vector<int>> m_meshMaterials{};
  std::vector<std::shared_ptr<Material>> m_materials{};
  std::vector<std::shared_ptr<Texture>> m_textures{};
  std::vector<Skin> m_skins{};
  std::vector<AnimationClip> m_clips{};
};

}  // namespace sp
