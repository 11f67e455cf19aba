/*
 * Chains the local rotations of a pose down the joint tree into joint-to-model matrices, and
 * builds quaternions that can fill such a pose. Rest gives an identity pose sized to the joints,
 * which can then be altered and passed to World.
 */
#include "skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

namespace sp::bake {

int Skeleton::Find(const std::string& name) const {
  for (size_t i = 0; i < joints.size(); ++i)
    if (joints[i].name == name) return static_cast<int>(i);
  return -1;
}

Pose Skeleton::Rest() const {
  Pose p;
  p.rotation.assign(joints.size(), glm::quat(1, 0, 0, 0));
  return p;
}

std::vector<glm::mat4> Skeleton::World(const Pose& pose) const {
  std::vector<glm::mat4> world(joints.size());
  // Parents must come before their children in joints, because world[j.parent] is read while the
  // array is still being filled.
  for (size_t i = 0; i < joints.size(); ++i) {
    const Joint& j = joints[i];
    glm::vec3 t = j.parent >= 0 ? j.head - joints[j.parent].head : j.head;
    if (i == 0) t += pose.rootOffset;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(pose.rotation[i]);
    world[i] = j.parent >= 0 ? world[j.parent] * local : local;
  }
  return world;
}

glm::quat RotationBetween(glm::vec3 from, glm::vec3 to) {
  from = glm::normalize(from);
  to = glm::normalize(to);
  const float d = glm::dot(from, to);
  if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
  if (d < -0.999999f) {
    // Opposite vectors have a zero cross product, so a perpendicular axis is borrowed from X, or
    // from Y when `from` lies along X.
    glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), from);
    return glm::angleAxis(3.14159265f, glm::normalize(axis));
  }
  const glm::vec3 axis = glm::cross(from, to);
  // (1 + cos, sin * axis) points along the half-angle quaternion: at 90 degrees, (1, axis)
  // normalises to w = 0.707.
  return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

glm::quat Euler(float pitchX, float yawY, float rollZ) {
  return glm::angleAxis(glm::radians(yawY), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(pitchX), glm::vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(rollZ), glm::vec3(0, 0, 1));
}

}  // namespace sp::bake
