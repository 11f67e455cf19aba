/*
 * Checks how animation lengths turn into frame counts and how a running count of played frames
 * maps back into a clip. Each case writes a tiny glTF to a temporary directory, loads it through
 * the real model loader and hands it to an Animator on a new scene object, so the clip lengths and
 * frame rate come from loaded data.
 */
#include "core/anim_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"
#include "platform/render/model.h"

namespace sp {
namespace {

// A one-node glTF whose only animation, "Move", lasts `seconds` (or none when seconds is 0).
std::shared_ptr<Model> ModelWithClip(float seconds) {
  // The directory is deleted when this function returns, so the model has to be loaded before
  // then.
  const test::TempDir tmp;
  const std::filesystem::path dir = tmp.path();
  // Two key times (8 bytes), then two translations of three floats (24 bytes): the box moves from
  // the origin to x = 1. The buffer views below cut the 32 bytes at the same place.
  const float data[8] = {0, seconds, 0, 0, 0, 1, 0, 0};
  std::ofstream(dir / "anim.bin", std::ios::binary).write(reinterpret_cast<const char*>(data), sizeof data);
  std::string gltf = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"name": "Box"}],
    "buffers": [{"uri": "anim.bin", "byteLength": 32}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 8}, {"buffer": 0, "byteOffset": 8, "byteLength": 24}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [SECONDS]},
                  {"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC3"}])";
  if (seconds > 0)
    gltf += R"(, "animations": [{"name": "Move", "samplers": [{"input": 0, "output": 1}],
      "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}]}])";
  gltf += "}";
  // The accessor's max has to agree with the last key time, so the length is put in here as well.
  gltf.replace(gltf.find("SECONDS"), 7, std::to_string(seconds));
  std::ofstream(dir / "anim.gltf") << gltf;
  std::string error;
  auto model = Model::LoadAsset((dir / "anim.gltf").string(), &error);
  EXPECT_NE(model, nullptr) << error;
  return model;
}

struct AnimUtilTest : ::testing::Test {
  Engine engine;
  Animator* AnimatorFor(float seconds) {
    SceneObject* o = SceneObject::Create("Model");
    auto* animator = o->AddComponent<Animator>();
    animator->setModel(ModelWithClip(seconds));
    return animator;
  }
};

// A partial frame is dropped: 1.05 s is 31.5 frames and counts 31. But 0.7f is stored slightly
// below 0.7 and must still give 21, not 20.
TEST_F(AnimUtilTest, TotalFrameIsTheClipsFrameCount) {
  struct Case {
    float seconds;
    int frames;  // at the loader's 30 frames per second
  };
  // Lengths whose reciprocal frame time is inexact must not lose their last frame.
  const Case cases[] = {{1.0f, 30}, {2.0f, 60}, {0.5f, 15}, {1.0f / 3.0f, 10}, {0.1f, 3}, {0.7f, 21}, {1.05f, 31}};
  for (const auto& c : cases) {
    Animator* a = AnimatorFor(c.seconds);
    ASSERT_NE(a->currentClip(), nullptr);
    ASSERT_FLOAT_EQ(a->currentClip()->frameRate, 30);
    EXPECT_EQ(AnimUtil::GetTotalFrame(a), c.frames) << c.seconds << " s";
  }
}

TEST_F(AnimUtilTest, NothingPlayingCountsNoFrames) {
  EXPECT_EQ(AnimUtil::GetTotalFrame(nullptr), 0);
  Animator* without = AnimatorFor(0);
  EXPECT_EQ(without->currentClip(), nullptr);
  EXPECT_EQ(AnimUtil::GetTotalFrame(without), 0);
  // With a total of 0, a plain modulo would divide by zero; the answer has to be 0.
  EXPECT_EQ(AnimUtil::GetCurrentFrame(without, 7), 0);
  SceneObject* bare = SceneObject::Create("Bare");
  EXPECT_EQ(AnimUtil::GetTotalFrame(bare->AddComponent<Animator>()), 0);
}

TEST_F(AnimUtilTest, CurrentFrameWrapsPlayedFramesIntoTheClip) {
  Animator* a = AnimatorFor(1.0f);
  // 95 is three whole rounds of 30 plus 5. For -1 the C++ remainder would be -1, but the frame
  // before 0 has to be the last one, 29.
  const std::pair<int, int> cases[] = {{0, 0}, {29, 29}, {30, 0}, {31, 1}, {95, 5}, {-1, 29}};
  for (auto [played, frame] : cases) EXPECT_EQ(AnimUtil::GetCurrentFrame(a, played), frame) << played;
}

}  // namespace
}  // namespace sp
