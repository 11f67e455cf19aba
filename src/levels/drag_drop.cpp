#include "levels/drag_drop.h"

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace sp {

void DragDrop::OnCreated() {
  body = GetComponent<Rigidbody>();
  if (!body) Log::Warning("DragDrop on \"{}\" needs a Rigidbody on its object; it cannot be dragged.", sceneObject().path());
}

SceneObject* DragDrop::GetClickModel(Vector2 screenPos) const {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Vector3(screenPos, 0)), hit, kPickDistance, kPickLayerMask)) return nullptr;
  return hit.sceneObject();
}

SceneObject* DragDrop::GetHitModel(Vector3 origin) const {
  RaycastHit hit;
  // The probe starts inside the object; a closed mesh collider of its own would meet it from within.
  if (!Physics::Raycast(origin, Vector3(0, -1, 0), hit, kZoneDistance, Physics::kDefaultRaycastLayers, &sceneObject()))
    return nullptr;
  return hit.sceneObject();
}

void DragDrop::OnDown() {
  isDraing = true;
  if (body) body->setUseGravity(false);
}

void DragDrop::OnDrag() {
  Camera* camera = Camera::main();
  if (camera && body) {
    const Vector3 position = transform().position();
    const float depth = camera->WorldToScreenPoint(position).z;
    const Vector2 pointer = Input::pointerPosition();
    const Vector3 target = camera->ScreenToWorldPoint({pointer.x, pointer.y, depth});
    // Pulled at a speed equal to the distance left, never along z.
    body->setVelocity({target.x - position.x, target.y - position.y, 0});
  }
  if (dragAction) dragAction(this);
}

void DragDrop::OnDrop() {
  isDraing = false;
  if (body) body->setUseGravity(true);
  if (dropAction) dropAction(this);
}

void DragDrop::Release() {
  if (isDraing) OnDrop();
  isDraing = false;
}

void DragDrop::OnFrame() {
  const bool pressed = Input::pointerDown(), released = Input::pointerUp();
  // Both in one frame: a tap when the pointer is up now, else a release followed by a new press.
  const bool tap = pressed && released && !Input::pointerHeld();
  if (released && !tap) {
    Release();
    if (!pressed) return;
  }
  if (pressed) {
    if (GetClickModel(Input::pointerPosition()) == &sceneObject()) OnDown();
    if (tap) Release();
    return;
  }
  if (!isDraing) {
    if (!body) return;
    if (glm::length(body->velocity()) <= kRestSpeed) {
      SceneObject* hit = GetHitModel(transform().position());
      if (hit && hit != &sceneObject() && hit->name().find(kLandingZoneMark) != std::string::npos && !m_isOnCar) m_isOnCar = true;
    } else {
      m_isOnCar = false;
    }
    return;
  }
  OnDrag();
}

}  // namespace sp
