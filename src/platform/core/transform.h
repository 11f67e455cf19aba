/*
 * Holds a local pose relative to an optional parent and derives the world values from it. World
 * getters combine the parent chain, the Euler forms convert to and from quaternions, and changes
 * to the pose end in the three local setters, which invalidate the cached matrix. Directions use
 * rotation alone, while points go through the full matrix.
 */
#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <string_view>

#include "platform/core/math.h"

namespace sp {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : m_owner(&owner) {}

  SceneObject& sceneObject() const { return *m_owner; }
  Transform* parent() const { return m_parent; }
  void SetParent(Transform* parent, bool worldPositionStays = true);  // keeps world pose unless told not to
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view path) const;  // "a/b/c" below this transform, or nullptr

  Vector3 localPosition() const { return m_localPosition; }
  void setLocalPosition(Vector3 p);
  Quaternion localRotation() const { return m_localRotation; }
  void setLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return QuaternionToEuler(m_localRotation); }
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(EulerToQuaternion(degrees)); }
  Vector3 localScale() const { return m_localScale; }
  void setLocalScale(Vector3 s);

  Vector3 position() const;  // world
  void setPosition(Vector3 world);
  Quaternion rotation() const;  // world
  void setRotation(Quaternion world);
  Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
  void setEulerAngles(Vector3 degrees) { setRotation(EulerToQuaternion(degrees)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3(0, 1, 0));  // +Z towards the target
  void Translate(Vector3 worldDelta) { setPosition(position() + worldDelta); }
  // Multiplied on the right, so the turn is about the object's own axes, not the parent's.
  void Rotate(Vector3 localEulerDegrees) { setLocalRotation(m_localRotation * EulerToQuaternion(localEulerDegrees)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return glm::inverse(rotation()) * world; }
  // Refers to the cache, whose contents change when it is read again after a move; copy it to keep
  // a pose.
  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

 private:
  friend class SceneObject;
  void MarkDirty();

  SceneObject* m_owner{nullptr};
  // Not owned; null at a root, where local values are the world values. SetParent leaves the
  // change to SceneObject::Reparent and reads this afterwards.
  Transform* m_parent{nullptr};
  Vector3 m_localPosition{0, 0, 0};
  Quaternion m_localRotation{1, 0, 0, 0};
  Vector3 m_localScale{1, 1, 1};
  mutable Matrix4 m_world{1.0f};
  // Starts true so the first read builds m_world; mutable because const getters refresh the cache.
  mutable bool m_worldDirty{true};
};

}  // namespace sp
