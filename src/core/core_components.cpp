/*
 * Registers the core behaviours with the shared component registry, each under a string equal to
 * its type name; renaming a class does not change that string by itself.
 */
#include "core/core_components.h"

#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "core/test_game.h"
#include "core/ui_debug_helper.h"
#include "core/ui_loader.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterCoreComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<App>("App");
  r.Register<Game>("Game");
  r.Register<SceneLoader>("SceneLoader");
  r.Register<UILoader>("UILoader");
  r.Register<UIDebugHelper>("UIDebugHelper");
  r.Register<TestGame>("TestGame");
}

}  // namespace sp
