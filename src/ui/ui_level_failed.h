#pragma once
// The level-failed screen: an interstitial chance when it opens, and a way back to the title.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class UIEndAnim;

class UILevelFailed : public Behaviour {
 public:
  static constexpr const char* TITLE_SCENE = "UI";
  static void DescribeFields(Fields<UILevelFailed>& f);  // m_endAnim; operation BackTitle
  void BackTitle();

 protected:
  void OnEnabled() override;

 private:
  Ref<UIEndAnim> m_endAnim{};  // the lose banner, played when the screen opens; may be absent
};

}  // namespace sp
