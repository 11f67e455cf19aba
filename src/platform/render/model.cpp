/*
 * Loads glTF models and turns them into scene objects. BuildInto works in two passes: the first
 * creates an object for each node reachable from the roots, the second adds renderers. Skins may
 * name joints anywhere in the tree, so the objects must exist before bones are bound. Nodes,
 * meshes, materials and skins refer to each other by index into the model's vectors, where a
 * negative value means none.
 */
#include "platform/render/model.h"

#include <filesystem>

#include "platform/core/scene_object.h"
#include "platform/render/gltf_loader.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/assets.h"

namespace sp {

std::shared_ptr<Model> Model::LoadAsset(const std::string& fullPath, std::string* error) {
  return GltfLoader::Load(fullPath, Assets::root(), error);
}

// Loads the whole model and keeps its first mesh, which outlives the model through shared
// ownership.
std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& fullPath, std::string* error) {
  auto m = Model::LoadAsset(fullPath, error);
  if (!m) return nullptr;
  if (!m->meshes().empty()) return m->meshes().front();
  if (error) *error = "the file has no mesh";
  return nullptr;
}

// The first clip wins among equal names. The pointer leads into m_clips, so it must not outlive
// the model.
const AnimationClip* Model::FindClip(const std::string& name) const {
  for (const auto& c : m_clips)
    if (c.name == name) return &c;
  return nullptr;
}

std::string Model::NodePath(int node) const {
  std::string p;
  // Climbs through the parents, putting each name in front: "Hips", then "Armature/Hips". The
  // guard ends the walk if parent links form a loop, and an index out of range gives an empty
  // path.
  for (size_t guard = 0; node >= 0 && size_t(node) < m_nodes.size() && guard <= m_nodes.size(); ++guard) {
    p = p.empty() ? m_nodes[size_t(node)].name : m_nodes[size_t(node)].name + "/" + p;
    node = m_nodes[size_t(node)].parent;
  }
  return p;
}

SceneObject* Model::Instantiate(Transform* parent, const std::string& name) const {
  // A path ending in "girl.glb" gives "girl"; with no path either, the object is called "Model".
  const std::string n = name.empty() ? std::filesystem::path(m_path).stem().string() : name;
  SceneObject* root = SceneObject::Create(n.empty() ? "Model" : n, parent);
  BuildInto(*root);
  return root;
}

void Model::BuildInto(SceneObject& root) const {
  std::vector<SceneObject*> objects(m_nodes.size(), nullptr);
  // Parents before children: walk down from the roots.
  std::vector<std::pair<int, SceneObject*>> stack;
  // Pushed in reverse because the stack pops from the back, so siblings are created in their
  // listed order.
  for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) stack.emplace_back(*it, &root);
  while (!stack.empty()) {
    // Copied, not referenced, since pop_back destroys the entry.
    auto [index, parent] = stack.back();
    stack.pop_back();
    const Node& node = m_nodes[size_t(index)];
    SceneObject* o = SceneObject::Create(node.name, &parent->transform());
    o->transform().setLocalPosition(node.translation);
    o->transform().setLocalRotation(node.rotation);
    o->transform().setLocalScale(node.scale);
    objects[size_t(index)] = o;
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) stack.emplace_back(*it, o);
  }
  for (size_t i = 0; i < m_nodes.size(); ++i) {
    const Node& node = m_nodes[i];
    // A node that no root leads to has no object and is passed over.
    if (node.mesh < 0 || !objects[i]) continue;
    const auto& mesh = m_meshes[size_t(node.mesh)];
    std::vector<std::shared_ptr<Material>> mats;
    // Each -1 gets a new default material, which keeps the list in step with the submeshes.
    for (int mi : m_meshMaterials[size_t(node.mesh)]) mats.push_back(mi >= 0 ? m_materials[size_t(mi)] : Material::Create());
    if (mats.empty()) mats.push_back(Material::Create());
    if (node.skin >= 0 && !mesh->boneWeights().empty()) {
      const Skin& skin = m_skins[size_t(node.skin)];
      // Bind poses belong to the skin while the mesh is shared by the model's instances, so they
      // go into a copy.
      auto skinned = mesh->Copy();
      skinned->setBindposes(skin.inverseBindMatrices);
      std::vector<Ref<SceneObject>> bones;
      // A missing joint still takes a null slot, otherwise later bones would no longer match the
      // mesh's bone indices.
      for (int j : skin.joints) bones.emplace_back(j >= 0 ? objects[size_t(j)] : nullptr);
      auto* r = objects[i]->AddComponent<SkinnedMeshRenderer>();
      r->setSharedMesh(skinned);
      r->setBones(std::move(bones));
      if (skin.skeleton >= 0 && size_t(skin.skeleton) < objects.size()) r->setRootBone(objects[size_t(skin.skeleton)]);
      r->setSharedMaterials(std::move(mats));
    } else {
      auto* r = objects[i]->AddComponent<MeshRenderer>();
      r->setMesh(mesh);
      r->setSharedMaterials(std::move(mats));
    }
  }
}

}  // namespace sp
