#include "platform/ui/button.h"

#include "platform/scene/fields.h"

namespace sp {

Graphic* Button::targetGraphic() const {
  if (Graphic* g = m_targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Button::setInteractable(bool i) {
  m_interactable = i;
  if (!i) m_pressed = false;
  UpdateTint();
}

void Button::UpdateTint() {
  if (Graphic* g = targetGraphic()) g->setTint(!m_interactable ? m_disabledColor : m_pressed ? m_pressedColor : m_normalColor);
}

void Button::PointerDown() {
  m_pressed = true;
  UpdateTint();
  onPointerDown.Raise();
}

void Button::PointerUp() {
  m_pressed = false;
  UpdateTint();
  onPointerUp.Raise();
}

// A listener may destroy the button, and with it the event; Event::Raise stops safely then.
void Button::Click() {
  if (m_interactable && isActiveAndEnabled()) onClick.Raise();
}

void Button::OnEnabled() { UpdateTint(); }

void Button::OnDisabled() {
  m_pressed = false;
  UpdateTint();
}

void Button::DescribeFields(Fields<Button>& f) {
  f.Field("m_interactable", &Button::m_interactable);
  f.Field("m_targetGraphic", &Button::m_targetGraphic);
  f.Field("m_normalColor", &Button::m_normalColor);
  f.Field("m_pressedColor", &Button::m_pressedColor);
  f.Field("m_disabledColor", &Button::m_disabledColor);
}

}  // namespace sp
