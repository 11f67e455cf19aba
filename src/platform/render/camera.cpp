/*
 * Converts points between world, viewport and pixel space, and keeps the enabled cameras listed in
 * the render world; drawing is handed to the renderer. The forward conversions use the view and
 * projection matrices, while the inverse ones undo the projection by hand and then apply the
 * inverse view. Both carry the view-space z as the distance, so a change to either projection must
 * be made in both directions.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/render_world.h"
#include "platform/core/screen.h"
#include "platform/scene/fields.h"

namespace sp {

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : RenderWorld::instance().cameras) {
    // The main mark wins even for a camera with a target texture. Without it, cameras of equal
    // depth are decided by list order, the earlier one winning.
    if (c->m_isMain) return c;
    if (!c->m_target && (!best || c->m_depth < best->m_depth)) best = c;
  }
  return best;
}

int Camera::pixelWidth() const { return m_target ? m_target->width() : Screen::width(); }
int Camera::pixelHeight() const { return m_target ? m_target->height() : Screen::height(); }
float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f; }

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The object's scale is left out, so a scaled parent does not stretch the view.
  const Matrix4 camToWorld = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix() const {
  if (m_orthographic) {
    // Size 5 at aspect 0.5625 shows 10 units in height and 5.625 in width.
    const float h = m_orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, m_near, m_far);
  }
  return glm::perspectiveLH_NO(glm::radians(m_fieldOfView), aspect(), m_near, m_far);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
  const Vector4 clip = projectionMatrix() * view;
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return Vector3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 vp = WorldToViewportPoint(world);
  return Vector3(vp.x * float(pixelWidth()), vp.y * float(pixelHeight()), vp.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, z = viewport.z;
  Vector3 view{};
  if (m_orthographic) {
    view = Vector3(nx * m_orthographicSize * aspect(), ny * m_orthographicSize, z);
  } else {
    // Half the view height at distance z is z * t: at 60 degrees and z = 10 it is about 5.77.
    const float t = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    view = Vector3(nx * z * t * aspect(), ny * z * t, z);
  }
  return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(view, 1));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(Vector3(screen.x / float(pixelWidth()), screen.y / float(pixelHeight()), screen.z));
}

Ray Camera::ScreenPointToRay(Vector2 p) const {
  // Two points one unit apart in depth give the direction in both projections: rays spread in
  // perspective and run parallel in orthographic. The origin lies on the near plane.
  const Vector3 a = ScreenToWorldPoint(Vector3(p, m_near));
  const Vector3 b = ScreenToWorldPoint(Vector3(p, m_near + 1));
  return Ray{a, glm::normalize(b - a)};
}

void Camera::Render() {
  GlesRenderer* r = GlesRenderer::instance();
  // Rendering on demand without a working renderer is logged and skipped.
  if (!r || !r->ok()) {
    Log::Error("Camera \"{}\": Render needs the renderer, and none is running.", sceneObject().path());
    return;
  }
  r->RenderCamera(*this);
}

void Camera::OnEnabled() { RenderWorld::Join(RenderWorld::instance().cameras, this); }
void Camera::OnDisabled() { RenderWorld::Leave(RenderWorld::instance().cameras, this); }

void Camera::DescribeFields(Fields<Camera>& f) {
  f.Field("m_fieldOfView", &Camera::m_fieldOfView);
  f.Field("m_near", &Camera::m_near);
  f.Field("m_far", &Camera::m_far);
  f.Field("m_orthographic", &Camera::m_orthographic);
  f.Field("m_orthographicSize", &Camera::m_orthographicSize);
  f.Field("m_clearFlags", &Camera::m_clearFlags);
  f.Field("m_backgroundColor", &Camera::m_backgroundColor);
  f.Field("m_depth", &Camera::m_depth);
  f.Field("m_cullingMask", &Camera::m_cullingMask);
  f.Field("m_isMain", &Camera::m_isMain);
}

}  // namespace sp
