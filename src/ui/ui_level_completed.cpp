#include "ui/ui_level_completed.h"

#include "core/app.h"
#include "core/game.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "ui/ui_level_end.h"

namespace sp {

void UILevelCompleted::DescribeFields(Fields<UILevelCompleted>& f) { f.Method("NextLevel", &UILevelCompleted::NextLevel); }

void UILevelCompleted::NextLevel() {
  // Coins in flight from a watched ad are the player's; they land (and leave for the title) first.
  if (auto* end = sceneObject().GetComponent<UILevelEnd>(); end && end->creditPending()) return;
  sceneObject().SetActive(false);
  if (App::instance() && App::instance()->game()) App::instance()->game()->NextLevel();
}

}  // namespace sp
