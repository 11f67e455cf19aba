#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/scene/fields.h"

namespace sp {

void BoxCollider::DescribeFields(Fields<BoxCollider>& f) {
  f.Field("m_center", &BoxCollider::m_center);
  f.Field("m_size", &BoxCollider::m_size);
}

void BoxCollider::setCenter(Vector3 c) {
  m_center = c;
  ShapeChanged();
}

void BoxCollider::setSize(Vector3 s) {
  m_size = glm::abs(s);
  ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = m_center;
  s.size = glm::abs(m_size);
  return s;
}

bool BoxCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  // In the box's own space the scaled, rotated box is axis-aligned; distances stay in world units
  // because the local direction is the world unit direction mapped, not renormalised.
  const Matrix4 toLocal = transform().worldToLocalMatrix();
  const Vector3 o(toLocal * Vector4(ray.origin, 1));
  const Vector3 d(toLocal * Vector4(ray.direction, 0));
  const Vector3 half = glm::abs(m_size) * 0.5f;
  const Vector3 lo = m_center - half, hi = m_center + half;
  float tnear = -INFINITY, tfar = INFINITY;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(o[i]) || !std::isfinite(d[i])) return false;
    if (d[i] == 0) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tnear) {
      tnear = t0;
      axis = i;
    }
    tfar = std::min(tfar, t1);
    if (tnear > tfar) return false;
  }
  if (axis < 0 || tnear < 0 || tnear > maxDistance) return false;  // starting inside is no hit
  Vector3 n(0);
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  hit.distance = tnear;
  hit.point = ray.origin + ray.direction * tnear;
  hit.normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * n);
  return true;
}

}  // namespace sp
