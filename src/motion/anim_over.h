#pragma once
// Ends a one-shot effect: called at the end of the effect's animation (an animation event bound to
// "AnimOver.PlayOver"), it removes the effect's parent object and reports completion.
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/binding.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class AnimOver : public Behaviour {
 public:
  std::vector<Binding> playOverCallback{};  // scene-configured; may be empty

  void PlayOver();  // destroys the parent object at the end of this frame, then calls playOverCallback

  static void DescribeFields(Fields<AnimOver>& f);  // playOverCallback; operation PlayOver
};

}  // namespace sp
