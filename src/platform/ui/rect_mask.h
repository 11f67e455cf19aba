#pragma once
// Clips everything below it to its rectangle (drawing and pointer hits), for scroll viewports.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class RectMask : public Component {
 public:
  static void DescribeFields(Fields<RectMask>& f) { (void)f; }
};

}  // namespace sp
