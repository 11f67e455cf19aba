#pragma once
// Turns the finger into paint. Each frame of a stroke the visible brush first moves to the pointer,
// then the brush is stamped along its tip's path since the last frame, on the PaintCanvas of the
// model under it, so paint lands under the tip as it is drawn; the frame the finger lifts paints
// up to the tip at the lift point. The path is cut into rays close enough that stamps lie at most
// half a stamp apart on the surface, so a fast swipe leaves a line, not a row of dots. A stroke
// starts under the finger; a tap lays one stamp. A press the UI takes (any element the UI hit test
// finds there: buttons, drag areas, camera bars, lists) is no stroke at all and leaves the brush
// where it rests. A press cancelled by an overlay or the app's pause ends the stroke where it last
// painted, and the finger paints again only after it lifts and presses anew.
#include <functional>
#include <memory>
#include <vector>

#include "painting/use_method_type.h"
#include "platform/core/component.h"
#include "platform/paint/paint_brush.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Camera;
class ColorBrush;
class PaintCanvas;
class Texture;

class MousePainter : public Behaviour {
 public:
  static constexpr const char* kNotMeshColliderWarning = "Raycast may be unexpected if you do not use MeshCollider.";
  static constexpr const char* kPaintFailedError = "Failed to paint.";

  static void DescribeFields(Fields<MousePainter>& f);  // brush, useMethodType, erase, brushObj

  void SetBrushTexture(std::shared_ptr<Texture> texture);
  void SetBrushSize(float size);  // clamped to 0..1: the stamp's width relative to the painted texture
  void SetBrushColor(Color color);

  PaintBrush brush{};
  UseMethodType useMethodType{UseMethodType::RaycastHitInfo};
  bool erase{false};                          // each stamp erases instead of painting
  Ref<ColorBrush> brushObj{};                 // the visible brush of the current tool
  bool mouseEnabled{true};                    // false: the pointer is ignored entirely
  bool isDown{false};                         // a stroke is in progress
  std::function<void()> paintingCallback{};   // after each paint call in RaycastHitInfo mode

 protected:
  void OnFrame() override;

 private:
  struct Probe {
    Vector2 screen{0};
    RaycastHit hit{};
    PaintCanvas* canvas{nullptr};  // on the object hit; nullptr for a miss or an object without one
    float spacing{0};              // half a stamp on the surface there, world units; 0 when unknown
  };
  static constexpr int kMaxSplits = 12;  // at most 4096 rays for one frame's path

  void EndStroke(ColorBrush* tool);
  void StrokeTo(Vector2 from, Vector2 to);  // stamps along the tip's path; `from` was stamped already
  Probe Cast(const Camera& camera, Vector2 screen) const;
  void Refine(const Camera& camera, const Probe& a, const Probe& b, int depth);  // appends b and the probes between
  void PaintHit(PaintCanvas& canvas, const RaycastHit& hit);  // one paint call

  Vector2 m_lastTip{0};
  std::vector<Probe> m_path{};  // reused frame to frame
};

}  // namespace sp
