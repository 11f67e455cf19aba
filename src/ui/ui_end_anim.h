#pragma once
// The win or lose banner: played once, hidden when its animation has run to the end.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Clip;

class UIEndAnim : public Behaviour {
 public:
  static void DescribeFields(Fields<UIEndAnim>& f);  // m_endAnim; operation PlayEndAnim
  void PlayEndAnim(bool isWin);  // frame 0 of m_endAnim is the win banner, frame 1 the lose banner

 protected:
  void OnFrame() override;

 private:
  Ref<Clip> m_endAnim{};  // carries an Animator; without one the banner stays up
  float stepTime{0};
  int stepSound{0};
};

}  // namespace sp
