#pragma once
// A box around its object's local center; scales with the object (non-uniform scale too).
#include "platform/physics/collider.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class BoxCollider : public Collider {
 public:
  static void DescribeFields(Fields<BoxCollider>& f);

  Vector3 center() const { return m_center; }  // object local
  void setCenter(Vector3 c);
  Vector3 size() const { return m_size; }  // object local, full size
  void setSize(Vector3 s);

  ColliderShape shape() const override;

 protected:
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

 private:
  Vector3 m_center{0, 0, 0};
  Vector3 m_size{1, 1, 1};
};

}  // namespace sp
