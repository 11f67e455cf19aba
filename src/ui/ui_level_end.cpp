#include "ui/ui_level_end.h"

#include "platform/scene/fields.h"

namespace sp {

void UILevelEnd::DescribeFields(Fields<UILevelEnd>&) {}

}  // namespace sp
