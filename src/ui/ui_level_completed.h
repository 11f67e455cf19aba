#pragma once
// The next-level button of an end screen: replays the current level with the same request.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class UILevelCompleted : public Behaviour {
 public:
  static void DescribeFields(Fields<UILevelCompleted>& f);  // operation NextLevel
  void NextLevel();
};

}  // namespace sp
