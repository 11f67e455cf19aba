#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "common/quiet_log_test.h"
#include "gltf_test_model.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/animator.h"
#include "platform/render/model_instance.h"
#include "platform/scene/fields.h"
#include "platform/storage/temp_dir.h"

namespace sp {
namespace {

class AnimatorPlay : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    test::WriteTestGltf(dir / "quad.gltf");
    std::string error;
    auto model = Model::Load(dir / "quad.gltf", &error);
    ASSERT_TRUE(model) << error;
    root = SceneObject::Create("Player");
    root->AddComponent<ModelInstance>()->setModel(model);
    animator = root->AddComponent<Animator>();
    top = root->transform().Find("Model/Hips/Top");
    hips = root->transform().Find("Model/Hips");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02f);
  }
  test::TempDir dir;
  Engine engine;
  SceneObject* root{nullptr};
  Animator* animator{nullptr};
  Transform* top{nullptr};
  Transform* hips{nullptr};
};

TEST_F(AnimatorPlay, NormalizedTimeGrowsWithFixedFramesAndKeepsGrowingWhileLooping) {
  EXPECT_EQ(animator->currentState(), "Lift") << "the first animation plays by default";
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
  animator->Play("", 0, 0.25f);
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-5f);
  EXPECT_NEAR(top->localPosition().y, 1.25f, 1e-4f) << "the pose follows at once";
  Frames(5);
  EXPECT_NEAR(animator->normalizedTime(), 0.35f, 1e-4f);
}

TEST_F(AnimatorPlay, SpeedScalesTheClockAndTimeScaleZeroStopsIt) {
  animator->setSpeed(2);
  Frames(10);
  EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4f);
  Time::setTimeScale(0);
  Frames(10);
  EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4f);
  Time::setTimeScale(1);
}

TEST_F(AnimatorPlay, ChangingStateStartsTheNewOneFromItsBeginning) {
  Frames(20);
  animator->Play("Slide");
  EXPECT_EQ(animator->currentState(), "Slide");
  EXPECT_NEAR(animator->normalizedTime(), 0.0f, 1e-6f);
  Frames(50);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(hips->localPosition().x, -0.5f, 1e-4f) << "glTF +x is our -x";
  animator->Play("Slide");
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f) << "playing the current state again keeps its time";
}

TEST_F(AnimatorPlay, UnknownStateIsReportedAndChangesNothing) {
  Frames(10);
  animator->Play("Dance");
  EXPECT_EQ(animator->currentState(), "Lift");
  EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4f);
  EXPECT_TRUE(Log::Contains("Dance"));
}

TEST(AnimatorStates, ANonLoopingStateHoldsItsLastPoseWhileItsTimeGoesOn) {
  Log::SetEcho(false);
  test::TempDir dir;
  test::WriteTestGltf(dir / "quad.gltf");
  Engine engine;
  std::string error;
  auto model = Model::Load(dir / "quad.gltf", &error);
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
  ASSERT_TRUE(fields.Find("m_states")->read(*animator, nlohmann::json::parse(R"([{"name": "Up", "clip": "Lift", "loop": false}])"), reader));
  root->SetActive(true);
  for (int i = 0; i < 75; ++i) engine.Step(0.02f);
  EXPECT_EQ(animator->currentState(), "Up");
  EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4f);
  EXPECT_NEAR(root->transform().Find("Model/Hips/Top")->localPosition().y, 2.0f, 1e-4f);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

TEST(AnimatorStates, AnAnimationOnlyFileMovesTheAnimatorsOwnObject) {
  Log::SetEcho(false);
  test::TempDir dir;
  // A banner that grows from nothing to full size in half a second.
  const std::vector<float> times{0, 0.5f}, scales{0, 0, 0, 1, 1, 1};
  std::vector<uint8_t> bin(sizeof(float) * 8);
  std::memcpy(bin.data(), times.data(), 8);
  std::memcpy(bin.data() + 8, scales.data(), 24);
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
  std::ofstream(dir / "pop.gltf") << doc.dump();
  Engine engine;
  std::string error;
  auto clips = Model::Load(dir / "pop.gltf", &error);
  ASSERT_TRUE(clips) << error;
  SceneObject* win = SceneObject::Create("WinBanner");
  auto* animator = win->AddComponent<Animator>();
  animator->setModel(clips);
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4f);
  EXPECT_NEAR(win->transform().localScale().x, 0.4f, 1e-4f);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace sp
