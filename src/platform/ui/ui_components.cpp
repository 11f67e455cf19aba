/*
 * Enters the UI component types in the shared ComponentRegistry, each under a string that equals
 * its class name. The registry has to hold a type before it can be looked up by that string, so
 * this runs ahead of any such lookup.
 */
#include "platform/ui/ui_components.h"

#include "platform/scene/component_registry.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag_area.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace sp {

void RegisterUIComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<Canvas>("Canvas");
  r.Register<RectTransform>("RectTransform");
  r.Register<Image>("Image");
  r.Register<RawImage>("RawImage");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<DragArea>("DragArea");
  r.Register<ScrollRect>("ScrollRect");
  r.Register<RectMask>("RectMask");
  r.Register<AccessibleLabel>("AccessibleLabel");
}

}  // namespace sp
