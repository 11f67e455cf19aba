#include "platform/core/math.h"

#include <cmath>

namespace sp {

Quaternion EulerToQuaternion(Vector3 d) {
  const Vector3 r = glm::radians(d);
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 359.9995f) w = 0;
  return w;
}
}  // namespace

Vector3 QuaternionToEuler(Quaternion q) {
  // For R = Ry * Rx * Rz: R[1][2] = -sin(x), R[0][2] = sin(y)cos(x), R[2][2] = cos(y)cos(x),
  // R[1][0] = cos(x)sin(z), R[1][1] = cos(x)cos(z). glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float r12 = m[2][1];
  float x = std::asin(glm::clamp(-r12, -1.0f, 1.0f));
  float y = 0, z = 0;
  if (std::abs(r12) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: yaw and roll share an axis, keep it all in yaw.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace sp
