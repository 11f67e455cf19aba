#pragma once
// A view of the scene. Cameras without a target draw to the screen each frame in order of depth;
// a camera with a target texture draws into it. Screen points are pixels, origin bottom-left; the
// z of a screen point is the distance in front of the camera along its forward axis.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/render/render_texture.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  // The enabled camera marked main, else the enabled one of lowest depth that draws to the screen; nullptr if none.
  static Camera* main();

  float fieldOfView() const { return m_fieldOfView; }  // vertical, degrees
  void setFieldOfView(float degrees) { m_fieldOfView = degrees; }
  float nearClipPlane() const { return m_near; }
  void setNearClipPlane(float d) { m_near = d; }
  float farClipPlane() const { return m_far; }
  void setFarClipPlane(float d) { m_far = d; }
  bool orthographic() const { return m_orthographic; }
  void setOrthographic(bool o) { m_orthographic = o; }
  float orthographicSize() const { return m_orthographicSize; }  // half the view height in world units
  void setOrthographicSize(float s) { m_orthographicSize = s; }
  CameraClearFlags clearFlags() const { return m_clearFlags; }
  void setClearFlags(CameraClearFlags f) { m_clearFlags = f; }
  Color backgroundColor() const { return m_backgroundColor; }
  void setBackgroundColor(Color c) { m_backgroundColor = c; }
  float depth() const { return m_depth; }
  void setDepth(float d) { m_depth = d; }
  int cullingMask() const { return m_cullingMask; }  // bit per layer
  void setCullingMask(int mask) { m_cullingMask = mask; }
  bool isMain() const { return m_isMain; }
  void setIsMain(bool m) { m_isMain = m; }
  std::shared_ptr<RenderTexture> targetTexture() const { return m_target; }
  void setTargetTexture(std::shared_ptr<RenderTexture> target) { m_target = std::move(target); }

  int pixelWidth() const;  // of the target, or the screen
  int pixelHeight() const;
  float aspect() const;
  Matrix4 worldToCameraMatrix() const;  // view, +Z forward
  Matrix4 projectionMatrix() const;

  Ray ScreenPointToRay(Vector2 screenPoint) const;
  Ray ScreenPointToRay(Vector3 screenPoint) const { return ScreenPointToRay(Vector2(screenPoint)); }
  Vector3 WorldToScreenPoint(Vector3 world) const;   // x, y pixels; z distance in front
  Vector3 ScreenToWorldPoint(Vector3 screen) const;  // inverse of WorldToScreenPoint
  Vector3 WorldToViewportPoint(Vector3 world) const;  // x, y in 0..1
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

  void Render();  // draws once now into the target (or the screen); needs the renderer

  static void DescribeFields(Fields<Camera>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  float m_fieldOfView{60};
  float m_near{0.3f};
  float m_far{1000};
  bool m_orthographic{false};
  float m_orthographicSize{5};
  CameraClearFlags m_clearFlags{CameraClearFlags::SolidColor};
  Color m_backgroundColor{0.53f, 0.78f, 0.96f, 1};
  float m_depth{0};
  int m_cullingMask{-1};
  bool m_isMain{false};
  std::shared_ptr<RenderTexture> m_target{};
};

}  // namespace sp
