#include "motion/motion_components.h"

#include "motion/anim_over.h"
#include "motion/clip.h"
#include "motion/rewarder.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterMotionComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::instance().Register<Clip>("Clip");
  ComponentRegistry::instance().Register<AnimOver>("AnimOver");
  ComponentRegistry::instance().Register<Rewarder>("Rewarder");
}

}  // namespace sp
