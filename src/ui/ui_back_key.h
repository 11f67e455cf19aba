#pragma once
// The phone's back key (Escape on the desktop): closes the topmost open dialog of the scene (a
// question is answered No), then a panel of the level; then, in a level, returns to the title,
// asking first when that would lose paint. A dialog whose coins are still flying keeps them: the
// key is ignored until they have landed.
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class UIConfirmDialog;

class UIBackKey : public Behaviour {
 public:
  static void DescribeFields(Fields<UIBackKey>& f);  // m_dialogs (topmost first), m_toTitle, m_leaveConfirm
  void Back();  // what one press does

 protected:
  void OnFrame() override;

 private:
  std::vector<Ref<SceneObject>> m_dialogs{};  // screens with UIConfirmDialog, UISettings, UIStore, UIRewardCoin, UILevelEnd, UILevelFailed or UIGameOver
  bool m_toTitle{false};                      // with no dialog open: back to the title (in a level); the title itself stays
  Ref<UIConfirmDialog> m_leaveConfirm{};      // asks before leaving a level with paint; without it the level is left at once
};

}  // namespace sp
