#pragma once
// The level-failed screen: an interstitial chance when it opens, and a way back to the title.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class UILevelFailed : public Behaviour {
 public:
  static constexpr const char* TITLE_SCENE = "UI";
  static void DescribeFields(Fields<UILevelFailed>& f);  // operation BackTitle
  void BackTitle();

 protected:
  void OnEnabled() override;
};

}  // namespace sp
