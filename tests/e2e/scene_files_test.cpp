// Every scene file the game ships loads cleanly: no unknown types or fields, no dangling references.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/harness.h"
#include "painting/spray_effect.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/text_lange_adapter.h"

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

std::vector<const SceneObject*> AllObjects() {
  std::vector<const SceneObject*> all, stack;
  for (auto& scene : SceneManager::current()->scenes())
    for (auto& root : scene->roots()) stack.push_back(root.get());
  while (!stack.empty()) {
    const SceneObject* obj = stack.back();
    stack.pop_back();
    all.push_back(obj);
    for (auto& child : obj->children()) stack.push_back(child.get());
  }
  return all;
}

bool HasAWord(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(s[i])) && std::isalpha(static_cast<unsigned char>(s[i + 1]))) return true;
  return false;
}

// A word written in a player's scene and left to no adapter stays English in the Chinese game.
class PlayerScene : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayerScene, EveryWordOnScreenHasItsChineseText) {
  HarnessOptions o;
  o.scene = GetParam();
  o.lang = "zh";
  Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  for (const SceneObject* obj : AllObjects()) {
    const Text* text = obj->GetComponent<Text>();
    if (!text || !HasAWord(text->text())) continue;
    EXPECT_NE(obj->GetComponent<TextLangeAdapter>(), nullptr)
        << GetParam() << ": " << obj->path() << " shows \"" << text->text() << "\" with no TextLangeAdapter giving its Chinese";
  }
}

// The brush shows its droplets while it sprays; an effect left running from the load flies
// droplets of no chosen color (black) before the first stroke and keeps them through it.
TEST_P(PlayerScene, NoSprayDropletsFlyBeforeAStroke) {
  HarnessOptions o;
  o.scene = GetParam();
  Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(30);
  for (const SceneObject* obj : AllObjects()) {
    if (!obj->GetComponent<SprayEffect>()) continue;
    EXPECT_FALSE(obj->activeInHierarchy()) << GetParam() << ": " << obj->path() << " sprays before any stroke";
  }
}

INSTANTIATE_TEST_SUITE_P(All, PlayerScene, ::testing::Values("Main", "UI", "Level0", "Level1", "LevelSoldCG"));

INSTANTIATE_TEST_SUITE_P(All, ShippedScene,
                         ::testing::Values("Main", "UI", "Level0", "Level1", "LevelSoldCG", "RenderCheck", "PaintCheck", "Gallery", "SkinCheck",
                                           "ScreensCheck"));

}  // namespace
}  // namespace sp
