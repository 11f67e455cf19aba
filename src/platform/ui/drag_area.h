#pragma once
// An element that takes the pointer without being a button: no tint, no click, no selection. A
// press on it (or on a child that takes hits) calls its "onPointerDown" bindings; the release calls
// "onPointerUp" on the same area wherever the pointer is let go, so a control held and dragged off
// the area still ends. A scroll view around it does not take the drag.
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/binding.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class DragArea : public Component {
 public:
  // Called by the event system.
  void PointerDown();
  void PointerUp();

  static void DescribeFields(Fields<DragArea>& f);  // onPointerDown, onPointerUp

 private:
  std::vector<Binding> m_onPointerDown{};
  std::vector<Binding> m_onPointerUp{};
};

}  // namespace sp
