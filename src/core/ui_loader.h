#pragma once
// The loading screen's progress bar: slides in from the left as the load goes.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class RectTransform;

class UILoader : public Behaviour {
 public:
  static void DescribeFields(Fields<UILoader>& f);
  void SetProgress(float value);  // 0 empty (one width left of rest) to 1 full (at rest)

  Ref<SceneObject> m_bar;
  Ref<RectTransform> bar;
  float width{0};

 protected:
  void OnCreated() override;
};

}  // namespace sp
