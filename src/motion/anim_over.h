#pragma once
// Ends a one-shot effect: called at the end of the effect's animation, it removes the effect's
// parent object and reports completion.
#include <functional>

#include "platform/core/component.h"

namespace sp {

class AnimOver : public Behaviour {
 public:
  std::function<void()> playOverCallback{};  // may be unset

  void PlayOver();  // destroys the parent object at the end of this frame, then calls playOverCallback
};

}  // namespace sp
