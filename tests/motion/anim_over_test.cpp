#include "motion/anim_over.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace sp {
namespace {

TEST(AnimOver, RemovesTheEffectsParentAtTheEndOfTheFrameThenReports) {
  Engine engine;
  SceneObject* effect = SceneObject::Create("Effect");
  SceneObject* sprite = SceneObject::Create("Sprite", &effect->transform());
  auto* over = sprite->AddComponent<AnimOver>();
  Ref<SceneObject> effectRef(effect);
  int calls = 0;
  bool parentAliveDuringCallback = false;
  over->playOverCallback = [&] {
    ++calls;
    parentAliveDuringCallback = bool(effectRef);
  };
  over->PlayOver();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(parentAliveDuringCallback);
  engine.Step(0.02f);
  EXPECT_FALSE(effectRef) << "the parent and the effect under it are gone";
}

TEST(AnimOver, WithoutACallbackOrAParentItStillEnds) {
  Engine engine;
  Log::SetEcho(false);
  Log::ClearLines();
  SceneObject* effect = SceneObject::Create("Effect");
  SceneObject* sprite = SceneObject::Create("Sprite", &effect->transform());
  Ref<SceneObject> effectRef(effect);
  sprite->AddComponent<AnimOver>()->PlayOver();
  engine.Step(0.02f);
  EXPECT_FALSE(effectRef);

  SceneObject* root = SceneObject::Create("Root");
  auto* over = root->AddComponent<AnimOver>();
  int calls = 0;
  over->playOverCallback = [&] { ++calls; };
  over->PlayOver();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Log::Contains("has no parent object to remove"));
  engine.Step(0.02f);
  EXPECT_NE(root->GetComponent<AnimOver>(), nullptr) << "a root effect is not destroyed";
  Log::SetEcho(true);
}

}  // namespace
}  // namespace sp
