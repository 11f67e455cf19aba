#pragma once
// Vector and color types of the engine. Space: +X right, +Y up, +Z forward (left-handed);
// Euler angles in degrees, applied roll (Z), then pitch (X), then yaw (Y).
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sp {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

Quaternion EulerToQuaternion(Vector3 degrees);  // roll Z, then pitch X, then yaw Y
Vector3 QuaternionToEuler(Quaternion q);        // degrees, each in [0, 360)

}  // namespace sp
