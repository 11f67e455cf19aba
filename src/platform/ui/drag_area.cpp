/*
 * Runs the bindings for a press and its release; which area gets the release is decided by the
 * caller.
 */
#include "platform/ui/drag_area.h"

#include "platform/scene/fields.h"

namespace sp {

void DragArea::PointerDown() {
  Invoke(m_onPointerDown);
}

void DragArea::PointerUp() {
  Invoke(m_onPointerUp);
}

void DragArea::DescribeFields(Fields<DragArea>& f) {
  f.Field("onPointerDown", &DragArea::m_onPointerDown);
  f.Field("onPointerUp", &DragArea::m_onPointerUp);
}

}  // namespace sp
