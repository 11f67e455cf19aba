// Every scene file the game ships loads cleanly: no unknown types or fields, no dangling references.
#include <gtest/gtest.h>

#include "common/harness.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace sp {
namespace {

class ShippedScene : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedScene, LoadsWithoutErrors) {
  HarnessOptions o;
  o.scene = GetParam();
  Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(5);
  for (const auto& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << GetParam() << ": " << line.text;
}

// A screen reader has nothing to say for a button that shows only an icon, unless it is labelled.
TEST_P(ShippedScene, EveryIconOnlyButtonHasALabelInBothLanguages) {
  HarnessOptions o;
  o.scene = GetParam();
  Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  std::vector<const SceneObject*> stack;
  for (auto& scene : SceneManager::current()->scenes())
    for (auto& root : scene->roots()) stack.push_back(root.get());
  while (!stack.empty()) {
    const SceneObject* obj = stack.back();
    stack.pop_back();
    for (auto& child : obj->children()) stack.push_back(child.get());
    if (!obj->GetComponent<Button>() || obj->GetComponentInChildren<Text>(true)) continue;
    const AccessibleLabel* label = obj->GetComponent<AccessibleLabel>();
    EXPECT_TRUE(label && !label->label(false).empty() && label->label(true) != label->label(false))
        << GetParam() << ": " << obj->path() << " shows no text and needs an AccessibleLabel with m_enLabel and m_cnLabel";
  }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedScene,
                         ::testing::Values("Main", "UI", "Level0", "Level1", "LevelSoldCG", "RenderCheck", "PaintCheck", "Gallery", "SkinCheck",
                                           "ScreensCheck"));

}  // namespace
}  // namespace sp
