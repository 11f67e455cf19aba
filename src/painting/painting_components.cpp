#include "painting/painting_components.h"

#include "levels/drag_drop.h"
#include "motion/camera_follow.h"
#include "motion/color_scheme_switcher.h"
#include "motion/group_color_scheme_switcher.h"
#include "motion/steering_wheel.h"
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
  r.Register<DragDrop>("DragDrop");
  r.Register<CameraFollow>("CameraFollow");
  r.Register<SteeringWheel>("SteeringWheel");
  r.Register<ColorSchemeSwitcher>("ColorSchemeSwitcher");
  r.Register<GroupColorSchemeSwitcher>("GroupColorSchemeSwitcher");
  r.Register<PaintCheckToolbar>("PaintCheckToolbar");
  r.Register<PaintCheckAutopilot>("PaintCheckAutopilot");
}

}  // namespace sp
