#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sp::bake {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};                       // glTF convention: (0, 0) is the image's top-left
  std::array<uint16_t, 4> joints{0, 0, 0, 0};
  glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

// One triangle list; counter-clockwise seen from outside.
struct Mesh {
  std::vector<Vertex> vertices{};
  std::vector<uint32_t> indices{};
};

}  // namespace sp::bake
