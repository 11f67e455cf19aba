#pragma once
// The collection screen the HUD's store button opens: the current character's decorations as
// store slots. Closing it brings back what the store button hid.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class UIStore : public Behaviour {
 public:
  static void DescribeFields(Fields<UIStore>& f);  // m_storeModel, m_mainCamera, m_hud; operation Close
  void Close();

 private:
  Ref<SceneObject> m_storeModel{};
  Ref<SceneObject> m_mainCamera{};
  Ref<SceneObject> m_hud{};
};

}  // namespace sp
