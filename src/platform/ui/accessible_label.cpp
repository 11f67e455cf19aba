/*
 * Binds both label strings to the field names scene data uses.
 */
#include "platform/ui/accessible_label.h"

namespace sp {

void AccessibleLabel::DescribeFields(Fields<AccessibleLabel>& f) {
  f.Field("m_enLabel", &AccessibleLabel::m_enLabel);
  f.Field("m_cnLabel", &AccessibleLabel::m_cnLabel);
}

}  // namespace sp
