#pragma once
// One animation of a model: curves that move named nodes over time.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sp {

enum class AnimatedProperty { Translation, Rotation, Scale };
enum class Interpolation { Linear, Step, CubicSpline };

struct AnimationChannel {
  std::string node{};  // path of the moved node below the model's root, "Armature/Hips"
  AnimatedProperty property{AnimatedProperty::Translation};
  Interpolation interpolation{Interpolation::Linear};
  std::vector<float> times{};
  std::vector<Vector4> values{};  // xyz, or a quaternion xyzw; three per key for cubic splines (in, value, out)
};

struct AnimationClip {
  std::string name{};
  float length{0};        // seconds
  float frameRate{30};
  bool loop{true};
  std::vector<AnimationChannel> channels{};
};

}  // namespace sp
