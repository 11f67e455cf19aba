/*
 * Describes a capsule in two ways: shape() gives the simulation unscaled local values, while
 * RaycastShape solves rays against a world-space segment and radius that WorldSegment derives from
 * the transform on each cast. The setters clamp their input and end in ShapeChanged, so a
 * registered body is remade. Ray casts keep no cached geometry and need no such notice.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/fields.h"

namespace sp {

namespace {

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A zero-length segment, which is a capsule shrunk to a sphere, yields a instead of dividing by
  // zero.
  const float s = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * s;
}

// Entry distance into a sphere, or a negative number.
float EnterSphere(Vector3 o, Vector3 d, Vector3 c, float r) {
  // d must be unit length, which removes the quadratic's leading factor. An origin inside the
  // sphere also gives a negative result, as the nearer root then lies behind it.
  const Vector3 oc = o - c;
  const float b = glm::dot(oc, d), cc = glm::dot(oc, oc) - r * r;
  const float h = b * b - cc;
  return h < 0 ? -1.0f : -b - std::sqrt(h);
}

}  // namespace

void CapsuleCollider::DescribeFields(Fields<CapsuleCollider>& f) {
  f.Field("m_center", &CapsuleCollider::m_center);
  f.Field("m_radius", &CapsuleCollider::m_radius);
  f.Field("m_height", &CapsuleCollider::m_height);
  f.Field("m_direction", &CapsuleCollider::m_direction);
}

void CapsuleCollider::setCenter(Vector3 c) {
  m_center = c;
  ShapeChanged();
}

void CapsuleCollider::setRadius(float r) {
  m_radius = std::max(0.0f, r);
  ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  m_height = std::max(0.0f, h);
  ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  m_direction = std::clamp(axis, 0, 2);
  ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = m_center;
  s.radius = m_radius;
  s.height = m_height;
  // Clamped again because DescribeFields binds the member itself, past the clamp in setDirection.
  s.direction = std::clamp(m_direction, 0, 2);
  return s;
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& r) const {
  const int axis = std::clamp(m_direction, 0, 2);
  const Vector3 scale = glm::abs(transform().lossyScale());
  r = m_radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // At scale 1 the defaults give 2 * 0.5 - 0.5 = 0.5. A height of 0.6 gives 0.3 - 0.5, cut to 0,
  // leaving a sphere.
  const float half = std::max(0.0f, m_height * scale[axis] * 0.5f - r);
  Vector3 dir(0);
  dir[axis] = 1;
  const Vector3 worldDir = glm::normalize(transform().TransformDirection(dir));
  const Vector3 c = transform().TransformPoint(m_center);
  a = c - worldDir * half;
  b = c + worldDir * half;
}

bool CapsuleCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  Vector3 a, b;
  float r = 0;
  WorldSegment(a, b, r);
  if (!(r > 0)) return false;
  const Vector3 o = ray.origin, d = ray.direction;
  const Vector3 nearest = ClosestOnSegment(o, a, b);
  if (glm::dot(o - nearest, o - nearest) <= r * r) return false;  // starting inside is no hit

  // The first point of a union of convex parts is the earliest entry into any of them.
  float best = INFINITY;
  const Vector3 ba = b - a, oa = o - a;
  const float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
  const float qa = baba - bard * bard;
  // A ray parallel to the axis makes qa vanish; it can only enter through a cap, so the side is
  // skipped before the division.
  if (baba > 0 && qa > 1e-12f * baba) {
    const float qb = baba * glm::dot(d, oa) - baoa * bard;
    const float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
    const float h = qb * qb - qa * qc;
    if (h >= 0) {
      const float t = (-qb - std::sqrt(h)) / qa;
      const float y = baoa + t * bard;
      // y runs from 0 at a to baba at b, so side hits beyond either end are left to the caps.
      if (t >= 0 && y > 0 && y < baba) best = t;
    }
  }
  for (Vector3 cap : {a, b}) {
    const float t = EnterSphere(o, d, cap, r);
    if (t >= 0 && t < best) best = t;
  }
  if (best == INFINITY || !(best <= maxDistance)) return false;
  hit.distance = best;
  hit.point = o + d * best;
  hit.normal = glm::normalize(hit.point - ClosestOnSegment(hit.point, a, b));
  return true;
}

}  // namespace sp
