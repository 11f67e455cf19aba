/*
 * Shows frame 1 when the app's language is CN, and frame 0 otherwise or without an App.
 */
#include "ui/ui_lange_adapter.h"

#include "core/app.h"
#include "platform/scene/fields.h"

namespace sp {

void UILangeAdapter::DescribeFields(Fields<UILangeAdapter>& f) { f.Inherit<Clip>(); }

void UILangeAdapter::OnEnabled() {
  const bool cn = App::instance() && App::instance()->Language() == App::Languages::CN;
  GotoAndStop(cn ? 1 : 0);
}

}  // namespace sp
