#pragma once
// Turns the finger into paint: while the pointer is held, each frame casts a ray from the main
// camera through the visible brush's tip, stamps the brush on the PaintCanvas of the model it hits,
// then moves the visible brush to the pointer (so paint lands where the tip was last drawn).
#include <functional>
#include <memory>

#include "painting/use_method_type.h"
#include "platform/core/component.h"
#include "platform/paint/paint_brush.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class ColorBrush;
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
  void PaintAt(Vector2 screenPoint);
};

}  // namespace sp
