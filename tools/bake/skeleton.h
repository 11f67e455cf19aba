#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sp::bake {

// Joints in bind pose carry no rotation, so a joint's local rotation in a pose is its rotation
// relative to bind, about axes parallel to the model's.
struct Joint {
  std::string name{};
  int parent{-1};
  glm::vec3 head{0.0f};  // model-space bind position
};

struct Pose {
  std::vector<glm::quat> rotation{};    // local, per joint
  glm::vec3 rootOffset{0.0f};           // added to joint 0's translation
};

struct Skeleton {
  std::vector<Joint> joints{};

  int Find(const std::string& name) const;  // -1 when missing
  Pose Rest() const;
  std::vector<glm::mat4> World(const Pose& pose) const;  // joint-to-model matrices
};

struct Clip {
  std::string name{};
  float duration{1.0f};                        // seconds
  std::function<Pose(float phase)> sample{};   // phase 0..1
};

// Rotation of `from` onto `to` along the shortest arc.
glm::quat RotationBetween(glm::vec3 from, glm::vec3 to);
glm::quat Euler(float pitchX, float yawY, float rollZ);  // degrees, applied roll, pitch, then yaw

}  // namespace sp::bake
