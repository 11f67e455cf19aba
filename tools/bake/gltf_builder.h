#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "mesh.h"
#include "skeleton.h"

namespace sp::bake {

// Assembles a binary glTF 2.0 file: nodes, meshes with embedded PNG textures, one skin and
// sampled animations.
class GltfBuilder {
 public:
  int AddNode(const std::string& name, int parent, glm::vec3 translation = glm::vec3(0.0f),
              glm::quat rotation = glm::quat(1, 0, 0, 0), glm::vec3 scale = glm::vec3(1.0f));
  void SetExtras(int node, nlohmann::json extras);
  int AddTexture(const std::vector<uint8_t>& png);
  int AddMaterial(const std::string& name, int texture, glm::vec4 baseColor = glm::vec4(1.0f), float roughness = 0.85f);

  struct Primitive {
    const Mesh* mesh{nullptr};
    int material{0};
  };
  int AddMesh(const std::string& name, const std::vector<Primitive>& primitives, bool skinned);
  void SetMesh(int node, int mesh, int skin = -1);

  // Joint nodes under `parent`, named after the joints; returns the skin index. jointNodes gets
  // the node index of every joint.
  int AddSkeleton(const Skeleton& skeleton, int parent, std::vector<int>& jointNodes);
  // Samples the clip at `fps` and writes rotation channels for every joint, translation for the root.
  void AddAnimation(const Clip& clip, const Skeleton& skeleton, const std::vector<int>& jointNodes, int fps = 30);

  std::vector<uint8_t> Build() const;

 private:
  int AddView(const void* data, size_t bytes, int target = 0);
  int AddAccessor(int view, int componentType, int count, const std::string& type, nlohmann::json min = nullptr,
                  nlohmann::json max = nullptr, bool normalized = false);

  nlohmann::json m_nodes = nlohmann::json::array();
  nlohmann::json m_meshes = nlohmann::json::array();
  nlohmann::json m_materials = nlohmann::json::array();
  nlohmann::json m_textures = nlohmann::json::array();
  nlohmann::json m_images = nlohmann::json::array();
  nlohmann::json m_accessors = nlohmann::json::array();
  nlohmann::json m_views = nlohmann::json::array();
  nlohmann::json m_skins = nlohmann::json::array();
  nlohmann::json m_animations = nlohmann::json::array();
  std::vector<int> m_roots{};
  std::vector<uint8_t> m_bin{};
};

}  // namespace sp::bake
