/*
 * Finishes an effect by requesting removal of its parent object and then invoking the configured
 * callback.
 */
#include "motion/anim_over.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"

namespace sp {

// A missing parent is only logged; the callback still runs, so whatever waits for completion goes
// on.
void AnimOver::PlayOver() {
  if (SceneObject* parent = sceneObject().parentObject()) SceneObject::Destroy(parent);
  else Log::Warning("AnimOver on \"{}\": the effect has no parent object to remove.", sceneObject().path());
  Invoke(playOverCallback);
}

void AnimOver::DescribeFields(Fields<AnimOver>& f) {
  f.Field("playOverCallback", &AnimOver::playOverCallback);
  f.Method("PlayOver", &AnimOver::PlayOver);
}

}  // namespace sp
