#include "painting/mouse_painter.h"

#include <algorithm>

#include "painting/color_brush.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/paint/paint_canvas.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/fields.h"
#include "platform/ui/event_system.h"

namespace sp {

void MousePainter::DescribeFields(Fields<MousePainter>& f) {
  f.Field("brush", &MousePainter::brush);
  f.Field("useMethodType", &MousePainter::useMethodType);
  f.Field("erase", &MousePainter::erase);
  f.Field("brushObj", &MousePainter::brushObj);
}

void MousePainter::SetBrushTexture(std::shared_ptr<Texture> texture) { brush.brushTexture = std::move(texture); }

void MousePainter::SetBrushSize(float size) { brush.scale = std::clamp(size, 0.0f, 1.0f); }

void MousePainter::SetBrushColor(Color color) { brush.color = color; }

void MousePainter::OnFrame() {
  if (!mouseEnabled) return;
  ColorBrush* tool = brushObj.get();
  if (Input::pointerDown()) {
    // A press that selects a UI control is not a stroke.
    if (!EventSystem::currentSelectedGameObject()) {
      isDown = true;
      if (tool) tool->StartPainting();
    }
  } else if (Input::pointerUp()) {
    isDown = false;
    if (tool) tool->StopPainting();
  }
  if (!isDown) return;
  // Without a visible brush the pointer itself is the tip.
  PaintAt(tool ? tool->brushPos() : Input::pointerPosition());
  if (tool) tool->Painting(Input::pointerPosition());
}

void MousePainter::PaintAt(Vector2 screenPoint) {
  Camera* camera = Camera::main();
  if (!camera) return;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Vector3(screenPoint, 0)), hit)) return;
  SceneObject* object = hit.sceneObject();
  PaintCanvas* canvas = object ? object->GetComponent<PaintCanvas>() : nullptr;
  if (!canvas) return;
  bool painted = false;
  switch (useMethodType) {
    case UseMethodType::RaycastHitInfo:
      if (erase) canvas->setErase(true);
      painted = canvas->Paint(brush, hit);
      if (paintingCallback) paintingCallback();
      break;
    case UseMethodType::WorldPoint:
      if (erase) canvas->setErase(true);
      painted = canvas->PaintWorldPoint(brush, hit.point);
      break;
    case UseMethodType::NearestSurfacePoint:
      if (erase) canvas->setErase(true);
      painted = canvas->PaintNearestSurfacePoint(brush, hit.point);
      break;
    case UseMethodType::DirectUV:
      if (!dynamic_cast<MeshCollider*>(hit.collider)) Log::Warning("{}", kNotMeshColliderWarning);
      if (erase) canvas->setErase(true);
      painted = canvas->PaintDirectUV(brush, hit.textureCoord);
      break;
    default:
      return;
  }
  if (!painted) Log::Error("{}", kPaintFailedError);
}

}  // namespace sp
