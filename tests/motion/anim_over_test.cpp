/*
 * Checks that an effect which has finished playing removes its parent object and reports through
 * its callback. The main path runs from a scene's Animator, whose event at the end of a one-shot
 * clip calls PlayOver, to a Recorder that logs the callback. The second test calls PlayOver
 * directly to cover an effect without a callback and one without a parent.
 */
#include "motion/anim_over.h"

#include <gtest/gtest.h>

#include "common/gltf_test_model.h"
#include "common/quiet_log_test.h"
#include "common/test_scenes.h"
#include "motion/motion_components.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_components.h"

namespace sp {
namespace {

class AnimOverEffect : public test::QuietLogTest {
 protected:
  // Component types are registered before a test loads a scene that names them, and the model is
  // written into the scene folder so that "quad.gltf" can be found.
  void SetUp() override {
    QuietLogTest::SetUp();
    RegisterRenderComponents();
    RegisterMotionComponents();
    test::Recorder::Register();
    test::WriteTestGltf(scenes.path("quad.gltf"));
  }
  Engine engine;
  test::TestScenes scenes;
};

TEST_F(AnimOverEffect, TheEndOfItsAnimationRemovesTheParentThenReportsOnce) {
  // The one-shot "Pop" plays the 1 s "Lift" once; its event at the end calls PlayOver.
  Scene* s = scenes.Load("Effect", R"({"objects": [
    {"name": "Listener", "components": [{"type": "Recorder"}]},
    {"name": "Effect", "children": [{"name": "Star", "components": [
      {"type": "ModelInstance", "m_model": "quad.gltf"},
      {"type": "Animator", "m_states": [{"name": "Pop", "clip": "Lift", "loop": false,
        "events": [{"time": 1, "target": "Effect/Star", "call": "AnimOver.PlayOver"}]}]},
      {"type": "AnimOver", "playOverCallback": [{"target": "Listener", "call": "Recorder.Ping"}]}]}]}]})");
  ASSERT_NE(s, nullptr);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show. The
  // listener stands outside the effect, so its call list outlives the removal.
  Ref<SceneObject> effect(s->Find("Effect"));
  auto& calls = s->Find("Listener")->GetComponent<test::Recorder>()->calls;
  // 45 steps of 0.02 s reach 0.9 s, before the event at 1 s. The ten that follow reach 1.1 s and
  // pass it.
  for (int i = 0; i < 45; ++i) engine.Step(0.02f);
  EXPECT_TRUE(effect);
  EXPECT_TRUE(calls.empty());
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_FALSE(effect) << "the parent and the effect under it are gone";
  EXPECT_EQ(calls, std::vector<std::string>{"Ping()"});
}

TEST_F(AnimOverEffect, WithoutACallbackOrAParentItStillEnds) {
  Scene* s = scenes.Load("Bare", R"({"objects": [
    {"name": "Effect", "children": [{"name": "Star", "components": [{"type": "AnimOver"}]}]},
    {"name": "Root", "components": [{"type": "AnimOver", "playOverCallback": [{"target": "Listener", "call": "Recorder.Ping"}]}]},
    {"name": "Listener", "components": [{"type": "Recorder"}]}]})");
  ASSERT_NE(s, nullptr);
  Ref<SceneObject> effect(s->Find("Effect"));
  s->Find("Effect/Star")->GetComponent<AnimOver>()->PlayOver();
  engine.Step(0.02f);
  EXPECT_FALSE(effect);

  SceneObject* root = s->Find("Root");
  root->GetComponent<AnimOver>()->PlayOver();
  // The callback has already run when PlayOver returns, with no frame stepped in between.
  EXPECT_EQ(s->Find("Listener")->GetComponent<test::Recorder>()->calls, std::vector<std::string>{"Ping()"});
  EXPECT_TRUE(Log::Contains("has no parent object to remove"));
  // A frame is stepped before looking again, so a removal put off to the end of the frame would
  // show.
  engine.Step(0.02f);
  EXPECT_NE(root->GetComponent<AnimOver>(), nullptr) << "a root effect is not destroyed";
}

}  // namespace
}  // namespace sp
