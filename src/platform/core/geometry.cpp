/*
 * Finds the axis-aligned box that encloses a box after a matrix is applied to it.
 */
#include "platform/core/geometry.h"

namespace sp {

Bounds Bounds::Transformed(const Matrix4& m) const {
  Bounds out{Vector3(m * Vector4(center, 1)), Vector3(0)};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the side on x, y and z: i = 5 gives (+, -, +).
    const Vector3 corner = center + extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    out.Encapsulate(Vector3(m * Vector4(corner, 1)));
  }
  return out;
}

}  // namespace sp
