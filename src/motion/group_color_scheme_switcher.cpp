#include "motion/group_color_scheme_switcher.h"

#include "motion/color_scheme_switcher.h"

namespace sp {

namespace {
// The object and the descendants that are, or are about to be, active. Children of an object that
// is being activated are not active yet while its handlers run, so activeSelf decides.
void Collect(SceneObject& o, std::vector<ColorSchemeSwitcher*>& out) {
  for (auto* s : o.GetComponents<ColorSchemeSwitcher>()) out.push_back(s);
  for (auto& child : o.children())
    if (child->activeSelf()) Collect(*child, out);
}
}  // namespace

void GroupColorSchemeSwitcher::DescribeFields(Fields<GroupColorSchemeSwitcher>& f) {
  f.Field("properties", &GroupColorSchemeSwitcher::properties);
}

void GroupColorSchemeSwitcher::Apply() {
  std::vector<ColorSchemeSwitcher*> switchers;
  Collect(sceneObject(), switchers);
  for (ColorSchemeSwitcher* s : switchers) {
    s->DestroyInstance();
    s->properties = properties;
    s->SetPreset(properties.currentScheme, false);
  }
}

}  // namespace sp
