/*
 * Keeps each object's pose as local values and builds its world matrix on demand. A setter stores
 * the local value and marks the object and its descendants dirty; the next matrix read goes up
 * through the parents, rebuilds what is dirty and caches it. World setters convert into the
 * parent's space, then use the local ones.
 */
#include "platform/core/transform.h"

#include "platform/core/check.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace sp {

void Transform::MarkDirty() {
  // Building a child's matrix cleans its parents first, which keeps a clean child from sitting
  // under a dirty parent.
  if (m_worldDirty) return;  // children are dirty already
  m_worldDirty = true;
  for (auto& c : m_owner->children()) c->transform().MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
  if (m_worldDirty) {
    // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position 5
    // on x, local x 1 lands at 7.
    Matrix4 local = glm::translate(Matrix4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                    glm::scale(Matrix4(1.0f), m_localScale);
    m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
    m_worldDirty = false;
  }
  return m_world;
}

void Transform::setLocalPosition(Vector3 p) {
  m_localPosition = p;
  // Cleared so that MarkDirty cannot return early here and goes on to the children.
  m_worldDirty = false;
  MarkDirty();
}
void Transform::setLocalRotation(Quaternion q) {
  m_localRotation = glm::normalize(q);
  m_worldDirty = false;
  MarkDirty();
}
void Transform::setLocalScale(Vector3 s) {
  m_localScale = s;
  m_worldDirty = false;
  MarkDirty();
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::setPosition(Vector3 world) {
  setLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Transform::setRotation(Quaternion world) {
  setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
  return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return Vector3(localToWorldMatrix() * Vector4(local, 1)); }
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1));
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 f = target - position();
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  Vector3 r = glm::cross(worldUp, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);  // looking straight up or down
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  // The columns are where +X, +Y and +Z end up; f = (0, 0, 1) with the default up gives r = (1, 0,
  // 0) and u = (0, 1, 0), the identity.
  setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

int Transform::childCount() const { return int(m_owner->children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& ch = m_owner->children();
  return index >= 0 && index < int(ch.size()) ? &ch[size_t(index)]->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : at->m_owner->children())
      if (c->name() == part) { next = &c->transform(); break; }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform, and counts as not found.
  return const_cast<Transform*>(at == this ? nullptr : at);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  // Starts at the new parent itself, so going under itself is caught as well as going under a
  // descendant.
  for (Transform* p = parent; p; p = p->m_parent)
    SP_CHECK(p != this, , "SetParent of \"{}\" under \"{}\" refused: the object would become its own ancestor.", m_owner->path(), parent->sceneObject().path());
  // The world pose is read through the old parent, so it must be taken before Reparent.
  const Vector3 pos = position();
  const Quaternion rot = rotation();
  const Vector3 scale = lossyScale();
  m_owner->Reparent(parent ? &parent->sceneObject() : nullptr);
  if (worldPositionStays) {
    setPosition(pos);
    setRotation(rot);
    const Vector3 ps = m_parent ? m_parent->lossyScale() : Vector3(1);
    // World scale 6 under a parent scale of -2 gives 6 / 2 * -1 = -3; the lower bound avoids
    // dividing by 0.
    setLocalScale(scale / glm::max(glm::abs(ps), Vector3(1e-6f)) * glm::sign(ps));
  } else {
    m_worldDirty = false;
    MarkDirty();
  }
}

}  // namespace sp
