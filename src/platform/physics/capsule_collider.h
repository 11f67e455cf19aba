#pragma once
// A capsule along one local axis: a cylinder with half-sphere caps, `height` from end to end.
#include "platform/physics/collider.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class CapsuleCollider : public Collider {
 public:
  static void DescribeFields(Fields<CapsuleCollider>& f);

  Vector3 center() const { return m_center; }
  void setCenter(Vector3 c);
  float radius() const { return m_radius; }
  void setRadius(float r);
  float height() const { return m_height; }  // caps included; never less than twice the radius in effect
  void setHeight(float h);
  int direction() const { return m_direction; }  // 0 = x, 1 = y, 2 = z
  void setDirection(int axis);

  ColliderShape shape() const override;

 protected:
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

 private:
  // World-space segment between the cap centers and the radius around it.
  void WorldSegment(Vector3& a, Vector3& b, float& r) const;

  Vector3 m_center{0, 0, 0};
  float m_radius{0.5f};
  float m_height{2};
  int m_direction{1};
};

}  // namespace sp
