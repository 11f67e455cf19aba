/*
 * Makes PaintCanvas known to the component registry under the name "PaintCanvas".
 */
#include "platform/paint/paint_components.h"

#include "platform/paint/paint_canvas.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterPaintComponents() { ComponentRegistry::instance().Register<PaintCanvas>("PaintCanvas"); }

}  // namespace sp
