#pragma once
// Sets one color scheme on every ColorSchemeSwitcher on its object and below (for example all
// detail levels of one model), overriding their own settings.
#include "motion/color_scheme_switcher_data.h"
#include "platform/core/component.h"

namespace sp {

class ColorSchemeSwitcher;

class GroupColorSchemeSwitcher : public Behaviour {
 public:
  static void DescribeFields(Fields<GroupColorSchemeSwitcher>& f);  // properties

  void Apply();  // the group's grid and scheme onto every switcher of the group

  ColorSchemeSwitcherData properties{};

 protected:
  void OnCreated() override { Apply(); }
};

}  // namespace sp
