/*
 * Registers the painting behaviours in the shared registry, each under a string spelled like its
 * class. The string is separate from the type, so renaming a class does not change its registered
 * name.
 */
#include "painting/painting_components.h"

#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "painting/paint_check_autopilot.h"
#include "painting/paint_check_toolbar.h"
#include "painting/spray_effect.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterPaintingComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<MousePainter>("MousePainter");
  r.Register<ColorBrush>("ColorBrush");
  r.Register<SprayEffect>("SprayEffect");
  r.Register<PaintCheckToolbar>("PaintCheckToolbar");
  r.Register<PaintCheckAutopilot>("PaintCheckAutopilot");
}

}  // namespace sp
