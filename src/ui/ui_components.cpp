#include "ui/ui_components.h"

#include "platform/scene/component_registry.h"
#include "ui/text_lange_adapter.h"
#include "ui/ui_adapter.h"
#include "ui/ui_lange_adapter.h"
#include "ui/ui_level_end.h"

namespace sp {

void RegisterGameUIComponents() {
  ComponentRegistry::instance().Register<TextLangeAdapter>("TextLangeAdapter");
  ComponentRegistry::instance().Register<UILangeAdapter>("UILangeAdapter");
  ComponentRegistry::instance().Register<UIAdapter>("UIAdapter");
  ComponentRegistry::instance().Register<UILevelEnd>("UILevelEnd");
}

}  // namespace sp
