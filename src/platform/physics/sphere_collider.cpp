/*
 * Describes a sphere as a collider shape and intersects rays with it in world space. The setters
 * store a local value and then call ShapeChanged, while RaycastShape applies the object's
 * transform itself.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/fields.h"

namespace sp {

void SphereCollider::DescribeFields(Fields<SphereCollider>& f) {
  f.Field("m_center", &SphereCollider::m_center);
  f.Field("m_radius", &SphereCollider::m_radius);
}

void SphereCollider::setCenter(Vector3 c) {
  m_center = c;
  ShapeChanged();
}

void SphereCollider::setRadius(float r) {
  // A negative radius becomes 0, which RaycastShape never hits.
  m_radius = std::max(0.0f, r);
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = m_center;
  s.radius = m_radius;
  return s;
}

bool SphereCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Vector3 scale = glm::abs(transform().lossyScale());
  const float r = m_radius * std::max({scale.x, scale.y, scale.z});
  const Vector3 c = transform().TransformPoint(m_center);
  const Vector3 oc = ray.origin - c;
  // For a unit direction the distance solves t * t + 2 * b * t + c2 = 0. From 5 units away,
  // straight at a sphere of radius 1, c2 is 24, b is -5, h is 1 and t is 4.
  const float c2 = glm::dot(oc, oc) - r * r;
  if (!(r > 0) || c2 <= 0) return false;  // starting inside is no hit
  const float b = glm::dot(oc, ray.direction);
  const float h = b * b - c2;
  if (b >= 0 || h < 0) return false;
  const float t = -b - std::sqrt(h);
  if (t < 0 || t > maxDistance) return false;
  hit.distance = t;
  hit.point = ray.origin + ray.direction * t;
  hit.normal = glm::normalize(hit.point - c);
  return true;
}

}  // namespace sp
