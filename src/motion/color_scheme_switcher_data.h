#pragma once
// A palette texture's layout for ColorSchemeSwitcher: how many scheme rows it has and which is shown.
#include "platform/scene/fields.h"

namespace sp {

struct ColorSchemeSwitcherData {
  int schemeGrid{0};     // scheme rows in the palette texture
  int currentScheme{0};  // selected row, 0 = top

  ColorSchemeSwitcherData() = default;
  ColorSchemeSwitcherData(int schemeGrid, int currentScheme) : schemeGrid(schemeGrid), currentScheme(currentScheme) {}

  static void DescribeFields(Fields<ColorSchemeSwitcherData>& f) {
    f.Field("schemeGrid", &ColorSchemeSwitcherData::schemeGrid);
    f.Field("currentScheme", &ColorSchemeSwitcherData::currentScheme);
  }
};

}  // namespace sp
