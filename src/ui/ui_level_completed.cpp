#include "ui/ui_level_completed.h"

#include "core/app.h"
#include "core/game.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"

namespace sp {

void UILevelCompleted::DescribeFields(Fields<UILevelCompleted>& f) { f.Method("NextLevel", &UILevelCompleted::NextLevel); }

void UILevelCompleted::NextLevel() {
  sceneObject().SetActive(false);
  if (App::instance() && App::instance()->game()) App::instance()->game()->NextLevel();
}

}  // namespace sp
