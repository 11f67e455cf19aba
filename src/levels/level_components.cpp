/*
 * Makes DragDrop known to the component registry under its own name.
 */
#include "levels/level_components.h"

#include "levels/drag_drop.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterLevelComponents() { ComponentRegistry::instance().Register<DragDrop>("DragDrop"); }

}  // namespace sp
