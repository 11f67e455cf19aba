#pragma once
// A buyer's love bar: the filling part is scaled along x.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class LoverBar : public Behaviour {
 public:
  static void DescribeFields(Fields<LoverBar>& f);  // progressBar
  void SetProgress(float value);

  Ref<SceneObject> progressBar{};
};

}  // namespace sp
