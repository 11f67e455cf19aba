#include "core/core_helper_components.h"

#include "core/test_game.h"
#include "core/ui_debug_helper.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterCoreHelperComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::instance().Register<UIDebugHelper>("UIDebugHelper");
  ComponentRegistry::instance().Register<TestGame>("TestGame");
}

}  // namespace sp
