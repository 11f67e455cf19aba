#include "motion/anim_over.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace sp {

void AnimOver::PlayOver() {
  if (SceneObject* parent = sceneObject().parentObject()) SceneObject::Destroy(parent);
  else Log::Warning("AnimOver on \"{}\": the effect has no parent object to remove.", sceneObject().path());
  // Called through a copy, so a callback that replaces itself stays alive while it runs.
  if (auto callback = playOverCallback) callback();
}

}  // namespace sp
