/*
 * Keeps a button's flags in step with the tint on its graphic, and turns the event system's calls
 * into scene bindings and code events. Changes of state end in UpdateTint, which picks the color
 * from the flags alone. Pointer and click calls then go through Raise, and a click passes the
 * shared hook before that.
 */
#include "platform/ui/button.h"

#include "platform/core/run_reset.h"
#include "platform/scene/fields.h"

namespace sp {

namespace {
// Built on first use, so it can be set during static initialization whatever order the files start
// in.
Button::ClickHook& Hook() {
  static Button::ClickHook hook;
  return hook;
}
[[maybe_unused]] const bool kResetHook = RunReset::Add([] { Hook() = {}; });
}  // namespace

void Button::SetClickHook(ClickHook hook) { Hook() = std::move(hook); }

Graphic* Button::targetGraphic() const {
  if (Graphic* g = m_targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Button::setInteractable(bool i) {
  m_interactable = i;
  // A button switched off while held must not show as pressed once it is switched on again.
  if (!i) m_pressed = false;
  UpdateTint();
}

void Button::UpdateTint() {
  // Disabled wins over pressed, and pressed over normal.
  if (Graphic* g = targetGraphic()) g->setTint(!m_interactable ? m_disabledColor : m_pressed ? m_pressedColor : m_normalColor);
}

namespace {
// Scene bindings first, then code listeners; a call may destroy the button, so look again between.
void Raise(Button& button, const std::vector<Binding>& bindings, Event<>& event) {
  Ref<Button> alive(&button);
  Invoke(bindings);
  if (alive) event.Raise();
}
}  // namespace

void Button::PointerDown() {
  m_pressed = true;
  UpdateTint();
  Raise(*this, m_onPointerDown, onPointerDown);
}

void Button::PointerUp() {
  m_pressed = false;
  UpdateTint();
  Raise(*this, m_onPointerUp, onPointerUp);
}

// A listener may destroy the button, and with it the event; Event::Raise stops safely then.
void Button::Click() {
  if (!m_interactable || !isActiveAndEnabled()) return;
  Ref<Button> alive(this);
  // The hook gets the button itself and may destroy it, hence the second look at alive before
  // Raise.
  if (Hook()) Hook()(*this);
  if (alive) Raise(*this, m_onClick, onClick);
}

void Button::OnEnabled() { UpdateTint(); }

void Button::OnDisabled() {
  m_pressed = false;
  UpdateTint();
}

// The keys without a prefix fill the binding lists, not the public events of the same name.
void Button::DescribeFields(Fields<Button>& f) {
  f.Field("m_interactable", &Button::m_interactable);
  f.Field("m_targetGraphic", &Button::m_targetGraphic);
  f.Field("m_normalColor", &Button::m_normalColor);
  f.Field("m_pressedColor", &Button::m_pressedColor);
  f.Field("m_disabledColor", &Button::m_disabledColor);
  f.Field("onClick", &Button::m_onClick);
  f.Field("onPointerDown", &Button::m_onPointerDown);
  f.Field("onPointerUp", &Button::m_onPointerUp);
}

}  // namespace sp
