#pragma once
// A pressable element. A press selects it (the event system's selected object) and tints its
// graphic; releasing over it raises onClick. Pointer down and up are raised for every press; the
// up goes to the button that took the press wherever the pointer is released.
// While not interactable it ignores the pointer and shows its disabled tint.
// Every click first goes to the one click hook, which the game sets to play its click sound.
// Scene files bind "onClick", "onPointerDown" and "onPointerUp" to lists of bindings (binding.h);
// those run before the listeners code added to the events of the same name.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/scene/binding.h"
#include "platform/scene/fields_fwd.h"
#include "platform/ui/graphic.h"

namespace sp {

class Button : public Component {
 public:
  bool interactable() const { return m_interactable; }
  void setInteractable(bool i);
  Graphic* targetGraphic() const;  // m_targetGraphic, or the graphic on this object
  bool pressed() const { return m_pressed; }

  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;

  // Called by the event system.
  void PointerDown();
  void PointerUp();
  void Click();

  const std::vector<Binding>& clickBindings() const { return m_onClick; }

  using ClickHook = std::function<void(Button&)>;
  static void SetClickHook(ClickHook hook);  // empty: none; runs before the button's own listeners

  // m_interactable, m_targetGraphic, m_normalColor, m_pressedColor, m_disabledColor, onClick, onPointerDown, onPointerUp
  static void DescribeFields(Fields<Button>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void UpdateTint();

  bool m_interactable{true};
  Ref<Graphic> m_targetGraphic{};
  Color m_normalColor{1, 1, 1, 1};
  Color m_pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool m_pressed{false};
  std::vector<Binding> m_onClick{};
  std::vector<Binding> m_onPointerDown{};
  std::vector<Binding> m_onPointerUp{};
};

}  // namespace sp
