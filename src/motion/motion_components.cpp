/*
 * Registers the motion behaviours with the shared ComponentRegistry.
 */
#include "motion/motion_components.h"

#include "motion/anim_over.h"
#include "motion/camera_follow.h"
#include "motion/clip.h"
#include "motion/color_scheme_switcher.h"
#include "motion/group_color_scheme_switcher.h"
#include "motion/rewarder.h"
#include "motion/steering_wheel.h"
#include "platform/scene/component_registry.h"

namespace sp {

// The name is a literal separate from the type, so renaming a class does not change its registered
// name; a new behaviour needs its own line here.
void RegisterMotionComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<Clip>("Clip");
  r.Register<AnimOver>("AnimOver");
  r.Register<CameraFollow>("CameraFollow");
  r.Register<SteeringWheel>("SteeringWheel");
  r.Register<ColorSchemeSwitcher>("ColorSchemeSwitcher");
  r.Register<GroupColorSchemeSwitcher>("GroupColorSchemeSwitcher");
  r.Register<Rewarder>("Rewarder");
}

}  // namespace sp
