#pragma once
// A yes-or-no question over the screen: whoever asks gets one of its two answers, once. The
// scene gives the texts and binds the two buttons to Yes and No; the back key answers No.
// Painting is off while it is open, so a tap on it never paints the model behind.
#include <functional>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class MousePainter;

class UIConfirmDialog : public Behaviour {
 public:
  static void DescribeFields(Fields<UIConfirmDialog>& f);  // m_mousePainter; operations Yes, No

  // Shows the dialog; a question still open is answered No first.
  void Ask(std::function<void()> yes, std::function<void()> no = {});
  void Yes();
  void No();
  bool open() const { return sceneObject().activeSelf(); }

 private:
  void Answer(bool yes);

  Ref<MousePainter> m_mousePainter{};  // absent where nothing is painted
  std::function<void()> m_yes{};
  std::function<void()> m_no{};
};

}  // namespace sp
