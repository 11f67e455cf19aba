#pragma once
// A collider's geometry as the simulation needs it, in its object's local space before scaling.
#include <cstdint>
#include <span>

#include "platform/core/math.h"

namespace sp {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind{Kind::Box};
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};  // box: full size
  float radius{0.5f};     // sphere, capsule
  float height{2};        // capsule: end to end, caps included
  int direction{1};       // capsule: axis 0 = x, 1 = y, 2 = z
  std::span<const Vector3> vertices{};   // mesh; only read while the body is being made
  std::span<const uint32_t> triangles{};
};

}  // namespace sp
