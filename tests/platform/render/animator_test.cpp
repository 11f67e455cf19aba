/*
 * Plays animations from small glTF files written to disk during the test and checks the clock, the
 * pose and the fired events. Frames last 0.02 s, and normalizedTime counts passes through the
 * clip: its fraction is the place within the current pass, and it goes on past 1. AnimatorPlay
 * builds its object in code, while AnimatorEvents loads a scene from JSON, so its event lists go
 * through field reading and checking first. There a Recorder component stores each call as text,
 * which makes order and number comparable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "common/gltf_test_model.h"
#include "common/log_capture.h"
#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "common/test_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/animator.h"
#include "platform/render/model_instance.h"
#include "platform/render/render_components.h"
#include "platform/scene/fields.h"

namespace sp {
namespace {

class AnimatorPlay : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    test::WriteTestGltf(dir / "quad.gltf");
    std::string error;
    auto model = Model::LoadAsset(dir / "quad.gltf", &error);
    // A fatal failure in SetUp keeps the test body from running, so the tests do not meet the null
    // pointers below.
    ASSERT_TRUE(model) << error;
    root = SceneObject::Create("Player");
    root->AddComponent<ModelInstance>()->setModel(model);
    animator = root->AddComponent<Animator>();
    // Looked up straight after setModel, with no frame in between, so the model's objects have to
    // exist as soon as the model is set.
    top = root->transform().Find("Model/Hips/Top");
    hips = root->transform().Find("Model/Hips");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02f);
  }
  test::TempDir dir;
  // Declared after the directory and therefore destroyed before it, so the model file outlives the
  // engine.
  Engine engine;
  SceneObject* root{nullptr};
  Animator* animator{nullptr};
  Transform* top{nullptr};
  Transform* hips{nullptr};
};

TEST_F(AnimatorPlay, NormalizedTimeGrowsWithFixedFramesAndKeepsGrowingWhileLooping) {
  EXPECT_EQ(animator->currentState(), "Lift") << "the first animation plays by default";
  // The clip lasts 1 s, so ten frames of 0.02 s give 0.2. It lifts the node from y = 1 to 2, which
  // makes the pose 1 + 0.2.
  Frames(10);
  EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4f);
  EXPECT_NEAR(top->localPosition().y, 1.2f, 1e-4f);
  Frames(50);
  EXPECT_NEAR(animator->normalizedTime(), 1.2f, 1e-4f);
  EXPECT_NEAR(top->localPosition().y, 1.2f, 1e-4f) << "the second pass shows the same pose";
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Lift"));
  EXPECT_NEAR(info.length, 1.0f, 1e-6f);
}

TEST_F(AnimatorPlay, PlayRestartsTheCurrentStateAtANormalizedTime) {
  Frames(30);
  // The third argument is a normalized time. The pose has to read 1.25 before another frame runs,
  // and five more frames then add 0.1.
  animator->Play("", 0, 0.25f);
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-5f);
  EXPECT_NEAR(top->localPosition().y, 1.25f, 1e-4f) << "the pose follows at once";
  Frames(5);
  EXPECT_NEAR(animator->normalizedTime(), 0.35f, 1e-4f);
}

TEST_F(AnimatorPlay, SpeedScalesTheClockAndTimeScaleZeroStopsIt) {
  animator->setSpeed(2);
  Frames(10);
  // Ten frames of 0.02 s at double speed make 0.4 of the one-second clip.
  EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4f);
  Time::setTimeScale(0);
  Frames(10);
  EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4f);
}

TEST_F(AnimatorPlay, ChangingStateStartsTheNewOneFromItsBeginning) {
  Frames(20);
  animator->Play("Slide");
  EXPECT_EQ(animator->currentState(), "Slide");
  EXPECT_NEAR(animator->normalizedTime(), 0.0f, 1e-6f);
  Frames(50);
  // "Slide" lasts 2 s, so 50 frames, or 1 s, are half of it.
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(hips->localPosition().x, -0.5f, 1e-4f) << "glTF +x is our -x";
  // Without a time argument, playing the current state does not rewind it; a restart needs an
  // explicit time, as in the test above.
  animator->Play("Slide");
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f) << "playing the current state again keeps its time";
}

TEST_F(AnimatorPlay, UnknownStateIsReportedAndChangesNothing) {
  Frames(10);
  animator->Play("Dance");
  EXPECT_EQ(animator->currentState(), "Lift");
  // The clock keeps its value too, so a mistyped name does not disturb what is playing.
  EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4f);
  EXPECT_TRUE(Log::Contains("Dance"));
}

TEST(AnimatorStates, ANonLoopingStateHoldsItsLastPoseWhileItsTimeGoesOn) {
  test::LogCapture log;
  test::TempDir dir;
  test::WriteTestGltf(dir / "quad.gltf");
  Engine engine;
  std::string error;
  auto model = Model::LoadAsset(dir / "quad.gltf", &error);
  ASSERT_TRUE(model) << error;
  SceneObject* root = SceneObject::Create("Player");
  root->AddComponent<ModelInstance>()->setModel(model);
  // States are configured before the animator starts, as a scene file would.
  root->SetActive(false);
  auto* animator = root->AddComponent<Animator>();
  Fields<Animator> fields;
  Animator::DescribeFields(fields);
  FieldReader reader;
  std::vector<std::string> errors;
  reader.errors = &errors;
  // Fills the states through the same field description that a reader of scene data uses. The
  // state's name, "Up", differs from its clip, "Lift", so the check on currentState below tells
  // the two apart.
  ASSERT_TRUE(fields.Find("m_states")->read(*animator, nlohmann::json::parse(R"([{"name": "Up", "clip": "Lift", "loop": false}])"), reader));
  root->SetActive(true);
  for (int i = 0; i < 75; ++i) engine.Step(0.02f);
  EXPECT_EQ(animator->currentState(), "Up");
  EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4f);
  // After 1.5 s the clock reads 1.5 but the pose stays at the clip's end, y = 2. A looping state
  // would show 1.5 here.
  EXPECT_NEAR(root->transform().Find("Model/Hips/Top")->localPosition().y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

TEST(AnimatorStates, AnAnimationOnlyFileMovesTheAnimatorsOwnObject) {
  test::LogCapture log;
  test::TempDir dir;
  // A banner that grows from nothing to full size in half a second.
  const std::vector<float> times{0, 0.5f}, scales{0, 0, 0, 1, 1, 1};
  // Eight floats: two key times in the first 8 bytes, then two scale vectors in the next 24. The
  // offsets and lengths in the buffer views below, and the total of 32, have to match this layout.
  std::vector<uint8_t> bin(sizeof(float) * 8);
  std::memcpy(bin.data(), times.data(), 8);
  std::memcpy(bin.data() + 8, scales.data(), 24);
  // The JSON library turns a braced list into an object when each element is a pair that starts
  // with a string. The extra braces around single entries such as the node and the animation are
  // needed to make them arrays of objects.
  nlohmann::json doc = {
      {"asset", {{"version", "2.0"}}},
      {"nodes", {{{"name", "Banner"}}}},
      {"scenes", {{{"nodes", {0}}}}},
      {"animations",
       {{{"name", "Pop"},
         {"samplers", {{{"input", 0}, {"output", 1}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "scale"}}}}}}}}},
      {"buffers", {{{"byteLength", 32}, {"uri", "data:application/octet-stream;base64," + test::Base64(bin)}}}},
      {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 8}}, {{"buffer", 0}, {"byteOffset", 8}, {"byteLength", 24}}}},
      {"accessors",
       {{{"bufferView", 0}, {"componentType", 5126}, {"count", 2}, {"type", "SCALAR"}, {"min", {0}}, {"max", {0.5}}},
        {{"bufferView", 1}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}}}},
  };
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir / "pop.gltf") << doc.dump();
  Engine engine;
  std::string error;
  auto clips = Model::LoadAsset(dir / "pop.gltf", &error);
  ASSERT_TRUE(clips) << error;
  SceneObject* win = SceneObject::Create("WinBanner");
  auto* animator = win->AddComponent<Animator>();
  // The object has no ModelInstance. The clip's channel targets a node called "Banner", yet it has
  // to drive the animator's own object, whose name is different.
  animator->setModel(clips);
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  // Ten frames are 0.2 s of a 0.5 s clip, so 0.4; the scale runs linearly from 0 to 1 and has the
  // same value.
  EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4f);
  EXPECT_NEAR(win->transform().localScale().x, 0.4f, 1e-4f);
}

// Events on "Lift" (1 s, looping) at 0.25 and 0.75, listed out of order; "Slide" (2 s, once) at 0.
class AnimatorEvents : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    // Both registrations come before any Load, because the scene refers to components by their
    // type names.
    RegisterRenderComponents();
    test::Recorder::Register();
    test::WriteTestGltf(scenes.path("quad.gltf"));
  }
  // Inserts the event list into the first state, so a test can pass a faulty one. If the scene is
  // rejected it returns false and leaves animator and calls null, so the result has to be checked
  // before either is used.
  bool Load(const std::string& events = R"([{"time": 0.75, "target": "Player", "call": "Recorder.Count", "arg": 3},
                                            {"time": 0.25, "target": "Player", "call": "Recorder.Count", "arg": 1}])") {
    Scene* s = scenes.Load("Events", R"({"objects": [{"name": "Player", "components": [
      {"type": "Recorder"}, {"type": "ModelInstance", "m_model": "quad.gltf"},
      {"type": "Animator", "m_states": [{"name": "Lift", "events": )" + events + R"(},
        {"name": "Slide", "loop": false, "events": [{"time": 0, "target": "Player", "call": "Recorder.Say", "arg": "slide"}]}]}]}]})");
    if (!s) return false;
    animator = s->Find("Player")->GetComponent<Animator>();
    // Points into the Recorder itself, so later calls show up without fetching it again; it is
    // valid as long as that component exists.
    calls = &s->Find("Player")->GetComponent<test::Recorder>()->calls;
    return true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02f);
  }
  using Calls = std::vector<std::string>;
  Engine engine;
  test::TestScenes scenes;
  Animator* animator{nullptr};
  std::vector<std::string>* calls{nullptr};
};

TEST_F(AnimatorEvents, EachFiresOncePerLoopInTimeOrder) {
  ASSERT_TRUE(Load());
  Frames(10);
  EXPECT_TRUE(calls->empty()) << "0.2 s: nothing passed yet";
  // Together 150 frames, or 3 s, which is three passes with two events each.
  Frames(140);
  EXPECT_EQ(*calls, (Calls{"Count(1)", "Count(3)", "Count(1)", "Count(3)", "Count(1)", "Count(3)"})) << "three passes";
}

TEST_F(AnimatorEvents, OneLongFrameFiresEveryEventItPassesInOrder) {
  ASSERT_TRUE(Load());
  // Called directly to get one frame of 2.6 s. It passes 0.25, 0.75, 1.25, 1.75 and 2.25 but not
  // 2.75, which makes five calls.
  animator->Update(2.6f);
  EXPECT_EQ(*calls, (Calls{"Count(1)", "Count(3)", "Count(1)", "Count(3)", "Count(1)"}));
}

TEST_F(AnimatorEvents, ARestartPastAnEventSkipsItForThatPassOnly) {
  ASSERT_TRUE(Load());
  Frames(5);
  // The clock jumps from 0.1 to 0.5, so the event at 0.25 is stepped over and does not fire. It
  // fires again in the next pass, at 1.25.
  animator->Play("", 0, 0.5f);
  Frames(25);  // to 1.0
  EXPECT_EQ(*calls, Calls{"Count(3)"});
  Frames(15);  // to 1.3
  EXPECT_EQ(*calls, (Calls{"Count(3)", "Count(1)"}));
  calls->clear();
  animator->Play("", 0, 0.25f);
  // The span covered by a frame has to include its starting point, or an event at exactly 0.25
  // would be lost here.
  Frames(1);
  EXPECT_EQ(*calls, Calls{"Count(1)"}) << "a restart exactly at an event's time still passes it";
}

TEST_F(AnimatorEvents, NothingFiresWhileTheSpeedIsZero) {
  ASSERT_TRUE(Load());
  animator->setSpeed(0);
  Frames(100);
  // Entering the state does not fire its event at 0; with the speed at zero the clock does not
  // move and the event stays pending.
  animator->Play("Slide");
  Frames(10);
  EXPECT_TRUE(calls->empty());
  animator->setSpeed(1);
  Frames(1);
  EXPECT_EQ(*calls, Calls{"Say(slide)"}) << "an event at 0 fires when the clock first moves";
  // 4 s is twice the length of "Slide", so a second pass would have added another call.
  Frames(200);
  EXPECT_EQ(calls->size(), 1u) << "a state that does not loop passes each time once";
}

// A faulty event list and a part of the message it has to produce.
struct BadEvent {
  const char* events;
  const char* message;
};

// Takes Load and the scene setup from the fixture and its input from the parameter, so each case
// runs in a new engine.
class BadAnimatorEvents : public AnimatorEvents, public ::testing::WithParamInterface<BadEvent> {};

TEST_P(BadAnimatorEvents, FailTheLoadNamingTheEvent) {
  EXPECT_FALSE(Load(GetParam().events));
  // The message has to give the full path to the faulty entry, down to its index in the list,
  // together with the reason.
  EXPECT_TRUE(test::Logged({"Events.json: object \"Player\", component Animator, field \"m_states[0].events[0]\": ", GetParam().message}))
      << GetParam().events;
}

// Each list breaks one rule: a missing time, a time above 1, an argument for a call that takes
// none, and a target that is not in the scene. The rest of the entry is well formed, so the
// message can be tied to that rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAnimatorEvents,
    ::testing::Values(BadEvent{R"([{"target": "Player", "call": "Recorder.Ping"}])", "an event needs a \"time\""},
                      BadEvent{R"([{"time": 1.5, "target": "Player", "call": "Recorder.Ping"}])", "the event time 1.5 is not a normalized time from 0 to 1"},
                      BadEvent{R"([{"time": 0.5, "target": "Player", "call": "Recorder.Ping", "arg": 2}])", "takes no \"arg\", not 2"},
                      BadEvent{R"([{"time": 0.5, "target": "Nobody", "call": "Recorder.Ping"}])", "the binding target \"Nobody\" resolves to nothing"}));

}  // namespace
}  // namespace sp
