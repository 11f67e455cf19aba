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
  auto* end = sceneObject().GetComponent<UILevelEnd>();
  if (end && end->creditPending()) return;
  auto next = [self = Ref<UILevelCompleted>(this)] {
    if (!self) return;
    self->sceneObject().SetActive(false);
    if (App::instance() && App::instance()->game()) App::instance()->game()->NextLevel();
  };
  // The coins just paid land on the counter before the level starts again.
  if (end) end->Leave(next);
  else next();
}

}  // namespace sp
