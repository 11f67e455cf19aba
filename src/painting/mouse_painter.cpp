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

void MousePainter::EndStroke(ColorBrush* tool) {
  isDown = false;
  if (tool) tool->StopPainting();
}

void MousePainter::OnFrame() {
  if (!mouseEnabled) return;
  ColorBrush* tool = brushObj.get();
  const bool pressed = Input::pointerDown(), released = Input::pointerUp();
  const Vector2 pointer = Input::pointerPosition();
  // An overlay or the background took the finger: the stroke ends where it last painted.
  if (Input::pointerCancelled() && isDown) EndStroke(tool);
  // Without a visible brush the pointer itself is the tip.
  const auto tip = [&] { return tool ? tool->brushPos() : pointer; };
  if (pressed) {
    // Both in one frame: a tap if the pointer is up now, else the end of a stroke and a new press.
    const bool tap = released && !Input::pointerHeld();
    // A press always comes after a release, so a stroke still open (its release came while the
    // painter was off, or in this frame) is over; its lift point is lost.
    if (isDown || (released && !tap)) EndStroke(tool);
    // A press the UI takes (a button, a drag area, a camera bar, a list) is never a stroke, for
    // the whole of that press, and the brush stays where it rests.
    if (!EventSystem::IsPointerOverUI() && !EventSystem::currentSelectedGameObject()) {
      isDown = true;
      if (tool) tool->StartPainting();
      // The first stamp goes under the finger, not where the last stroke left the brush.
      if (tool) tool->MoveTo(pointer);
      m_lastTip = tip();
      StrokeTo(m_lastTip, m_lastTip);
      // A tap lays its one stamp and ends: the spray never shows.
      if (tool && !tap) tool->Painting(pointer);
    }
    if (tap) EndStroke(tool);
    return;
  }
  if (released) {
    // The finger lifts: paint up to the tip at the lift point, then end. Lifted where it last
    // painted, it adds nothing, so a tap over two frames still lays one stamp.
    if (isDown) {
      if (tool) tool->MoveTo(pointer);
      if (const Vector2 lift = tip(); lift != m_lastTip) StrokeTo(m_lastTip, lift);
    }
    EndStroke(tool);
    return;
  }
  if (!isDown) return;
  if (!Input::pointerHeld()) {
    // The release went by unseen (the painter was off, or an overlay took the pointer): nothing
    // paints with the finger up.
    EndStroke(tool);
    return;
  }
  // The brush moves first, so paint lands under the tip as it is drawn this frame.
  if (tool) tool->Painting(pointer);
  const Vector2 now = tip();
  StrokeTo(m_lastTip, now);
  m_lastTip = now;
}

MousePainter::Probe MousePainter::Cast(const Camera& camera, Vector2 screen) const {
  Probe p;
  p.screen = screen;
  if (!Physics::Raycast(camera.ScreenPointToRay(Vector3(screen, 0)), p.hit)) return p;
  SceneObject* object = p.hit.sceneObject();
  p.canvas = object ? object->GetComponent<PaintCanvas>() : nullptr;
  if (p.canvas) p.spacing = 0.5f * p.canvas->StampWorldSize(brush, p.hit);
  return p;
}

void MousePainter::Refine(const Camera& camera, const Probe& a, const Probe& b, int depth) {
  const float pixels = glm::distance(a.screen, b.screen);
  bool done = pixels <= 0.5f || depth >= kMaxSplits;
  if (!done && a.canvas && a.canvas == b.canvas) {
    // Measured on the surface, so a seam in the texture or a slanted face changes nothing. Without
    // a known stamp size the ends alone are stamped.
    const float spacing = std::min(a.spacing, b.spacing);
    done = !(spacing > 0) || glm::distance(a.hit.point, b.hit.point) <= spacing;
  } else if (!done) {
    // Off the model at both ends, or at its edge: only a part thinner than this can be missed.
    done = pixels <= (!a.canvas && !b.canvas ? 2.0f : 1.0f);
  }
  if (done) {
    m_path.push_back(b);
    return;
  }
  const Probe mid = Cast(camera, (a.screen + b.screen) * 0.5f);
  Refine(camera, a, mid, depth + 1);
  Refine(camera, mid, b, depth + 1);
}

void MousePainter::StrokeTo(Vector2 from, Vector2 to) {
  Camera* camera = Camera::main();
  if (!camera) return;
  m_path.clear();
  const Probe end = Cast(*camera, to);
  if (from == to) m_path.push_back(end);  // held still: one stamp a frame, as a spray keeps spraying
  else Refine(*camera, Cast(*camera, from), end, 0);
  for (const Probe& p : m_path)
    if (p.canvas) PaintHit(*p.canvas, p.hit);
}

void MousePainter::PaintHit(PaintCanvas& canvas, const RaycastHit& hit) {
  bool painted = false;
  switch (useMethodType) {
    case UseMethodType::RaycastHitInfo:
      if (erase) canvas.setErase(true);
      painted = canvas.Paint(brush, hit);
      if (paintingCallback) paintingCallback();
      break;
    case UseMethodType::WorldPoint:
      if (erase) canvas.setErase(true);
      painted = canvas.PaintWorldPoint(brush, hit.point);
      break;
    case UseMethodType::NearestSurfacePoint:
      if (erase) canvas.setErase(true);
      painted = canvas.PaintNearestSurfacePoint(brush, hit.point);
      break;
    case UseMethodType::DirectUV:
      if (!dynamic_cast<MeshCollider*>(hit.collider)) Log::Warning("{}", kNotMeshColliderWarning);
      if (erase) canvas.setErase(true);
      painted = canvas.PaintDirectUV(brush, hit.textureCoord);
      break;
    default:
      return;
  }
  if (!painted) Log::Error("{}", kPaintFailedError);
}

}  // namespace sp
