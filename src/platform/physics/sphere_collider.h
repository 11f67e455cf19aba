#pragma once
// A sphere around its object's local center; the radius scales with the largest axis of the object's scale.
#include "platform/physics/collider.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class SphereCollider : public Collider {
 public:
  static void DescribeFields(Fields<SphereCollider>& f);

  Vector3 center() const { return m_center; }
  void setCenter(Vector3 c);
  float radius() const { return m_radius; }
  void setRadius(float r);

  ColliderShape shape() const override;

 protected:
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

 private:
  Vector3 m_center{0, 0, 0};
  float m_radius{0.5f};
};

}  // namespace sp
