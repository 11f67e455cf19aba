#include "ui/ui_confirm_dialog.h"

#include <utility>

#include "painting/mouse_painter.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"

namespace sp {

void UIConfirmDialog::DescribeFields(Fields<UIConfirmDialog>& f) {
  f.Field("m_mousePainter", &UIConfirmDialog::m_mousePainter);
  f.Method("Yes", &UIConfirmDialog::Yes);
  f.Method("No", &UIConfirmDialog::No);
}

void UIConfirmDialog::Ask(std::function<void()> yes, std::function<void()> no) {
  if (open()) Answer(false);
  m_yes = std::move(yes);
  m_no = std::move(no);
  if (m_mousePainter) m_mousePainter->mouseEnabled = false;
  sceneObject().SetActive(true);
}

void UIConfirmDialog::Yes() { Answer(true); }
void UIConfirmDialog::No() { Answer(false); }

void UIConfirmDialog::Answer(bool yes) {
  if (!open()) return;  // a second tap in the same frame answers nothing
  // Taken out first: the answer may ask again or unload the scene with this dialog in it.
  std::function<void()> answer = std::move(yes ? m_yes : m_no);
  m_yes = nullptr;
  m_no = nullptr;
  sceneObject().SetActive(false);
  if (m_mousePainter) m_mousePainter->mouseEnabled = true;
  if (answer) answer();
}

}  // namespace sp
