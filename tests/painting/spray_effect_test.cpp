/*
 * Checks how a pool of droplets is launched, flown and colored while its effect is shown. Showing
 * the root starts a run: it hides the droplets, sets the step count to 0 and gives the droplets
 * their colors. Engine steps then launch them one at a time and move those in flight, sending a
 * droplet back to the nozzle once it has gone the set distance. The time counter is not reset by a
 * new showing, so the timing of a second run depends on where the first one stopped.
 */
#include "painting/spray_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/log_capture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace sp {
namespace {

class SprayEffectTest : public ::testing::Test {
  test::LogCapture m_log{};
 protected:
  SprayEffectTest() {
    // A fixed seed makes the random angles, scales and colors repeat, so the checks on their
    // spread do not pass or fail by chance.
    Random::Seed(7);
  }

  // A hidden effect with `count` droplets; show it to start a run.
  SprayEffect* MakeEffect(int count, Color color = Color(1, 0, 0, 1)) {
    root = SceneObject::Create("Effect");
    // Hidden until the pool and the color are set, because showing the effect is what makes it
    // read them.
    root->SetActive(false);
    effect = root->AddComponent<SprayEffect>();
    for (int i = 0; i < count; ++i) {
      SceneObject* d = SceneObject::Create("Droplet" + std::to_string(i), &root->transform());
      d->AddComponent<Image>();
      effect->m_particles.emplace_back(d);
    }
    effect->setColor(color);
    return effect;
  }
  SceneObject* Droplet(int i) const { return effect->m_particles[size_t(i)].get(); }
  Color DropletColor(int i) const { return Droplet(i)->GetComponent<Image>()->color(); }
  int Launched() const {
    int n = 0;
    for (auto& d : effect->m_particles) n += d->activeSelf() ? 1 : 0;
    return n;
  }

  Engine engine;
  SceneObject* root{nullptr};
  SprayEffect* effect{nullptr};
};

// Frame numbers (from 1) on which each droplet was launched, over `frames` frames of `dt`.
std::vector<int> LaunchFrames(Engine& engine, SprayEffect& e, int frames, float dt) {
  // -1 marks a droplet not seen active yet. Only the first sighting is stored, so later relaunches
  // do not change the result.
  std::vector<int> at(e.m_particles.size(), -1);
  for (int f = 1; f <= frames; ++f) {
    engine.Step(dt);
    for (size_t i = 0; i < at.size(); ++i)
      if (at[i] < 0 && e.m_particles[i]->activeSelf()) at[i] = f;
  }
  return at;
}

TEST_F(SprayEffectTest, DropletsLaunchOneByOneJustOverStepTimePlusAFrameApart) {
  MakeEffect(4);
  effect->stepTime = 0.2f;
  root->SetActive(true);
  // time: 0 (launch) .06 .12 .18 .24 -> wraps to 0 after the fourth frame, launch on the fifth.
  EXPECT_EQ(LaunchFrames(engine, *effect, 16, 0.06f), (std::vector<int>{1, 5, 9, 13}));
  // The step counts launched droplets, so it stops at the pool size.
  EXPECT_EQ(effect->step, 4);
  EXPECT_GT(effect->time, 0.0f) << "time stops once the pool is launched";
}

TEST_F(SprayEffectTest, SecondRunStartsItsFirstDropletAboutStepTimeLater) {
  MakeEffect(2);
  effect->stepTime = 0.2f;
  root->SetActive(true);
  EXPECT_EQ(LaunchFrames(engine, *effect, 8, 0.06f), (std::vector<int>{1, 5}));
  // The fifth frame launched the last droplet and added .06 to the time, which then stood still
  // for the remaining three frames.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(Launched(), 0) << "showing again hides every droplet";
  EXPECT_EQ(effect->step, 0);
  // time was left at .06: .12 .18 .24 -> 0 on the third frame, first launch on the fourth.
  EXPECT_EQ(LaunchFrames(engine, *effect, 8, 0.06f), (std::vector<int>{4, 8}));
}

TEST_F(SprayEffectTest, DropletFliesAlongItsLaunchAngleAndIsRelaunchedAfterTheDistance) {
  MakeEffect(2);
  // Equal limits leave the random draw one possible value, so the path can be computed exactly.
  effect->minAngle = effect->maxAngle = 30;
  effect->minSpeed = effect->maxSpeed = 100;
  effect->m_distance = 30;
  effect->stepTime = 10;  // the second droplet stays unlaunched
  root->SetActive(true);
  const Vector3 dir(std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)), 0);
  for (int f = 1; f <= 5; ++f) {
    engine.Step(0.05f);
    const Vector3 p = Droplet(0)->transform().localPosition();
    // 100 units a second at 0.05 seconds is 5 units a frame. A droplet already moves in the frame
    // that launches it, so frame 1 expects 5 and not 0, and the limit of 30 is reached on frame 6.
    EXPECT_NEAR(glm::length(p - dir * (5.0f * float(f))), 0, 1e-3f) << "frame " << f;
  }
  EXPECT_FALSE(Droplet(1)->activeSelf());
  EXPECT_EQ(Droplet(1)->transform().localPosition(), Vector3(0)) << "unlaunched droplets do not move";
  engine.Step(0.05f);  // reaches 30 units: back to the nozzle
  EXPECT_EQ(Droplet(0)->transform().localPosition(), Vector3(0));
  EXPECT_TRUE(Droplet(0)->activeSelf());
}

TEST_F(SprayEffectTest, LaunchesDrawScaleAndAngleFromTheirRanges) {
  MakeEffect(40);
  effect->m_minScale = 0.5f;
  effect->m_maxScale = 1.5f;
  effect->stepTime = 0;  // a launch every frame
  root->SetActive(true);
  // One launch a frame needs 40 frames for the pool; the rest are spare.
  for (int f = 0; f < 100; ++f) engine.Step(0.01f);
  ASSERT_EQ(Launched(), 40);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 40; ++i) {
    const Transform& t = Droplet(i)->transform();
    // The droplet's right axis points along its launch direction, so its angle gives the rotation
    // in degrees.
    const float angle = std::atan2(t.right().y, t.right().x) * 180.0f / 3.14159265f;
    EXPECT_GE(angle, -1e-3f);
    // The test sets no angles, so 0 to 60 is the range the effect starts out with.
    EXPECT_LE(angle, 60 + 1e-3f);
    EXPECT_EQ(t.localScale().x, t.localScale().y);
    EXPECT_EQ(t.localScale().z, 1);
    lo = std::min(lo, t.localScale().x), hi = std::max(hi, t.localScale().x);
  }
  EXPECT_GE(lo, 0.5f);
  EXPECT_LE(hi, 1.5f);
  EXPECT_GT(hi - lo, 0.5f) << "the scale varies";
}

TEST_F(SprayEffectTest, DropletColorsFollowTheHsvRules) {
  struct Case {
    const char* name;
    Color color;
    float minValue, maxValue;  // of the droplets' brightest channel
    float minSat, maxSat;
  };
  // Value is the brightest channel, and saturation is the spread between brightest and darkest
  // divided by it. Dull red has S = (0.5 - 0.25) / 0.5 = 0.5, so taking off up to 0.4 leaves 0.1
  // to 0.5. Pale blue has S = 0.2 / 0.8 = 0.25, so the larger cuts stop at 0.
  const Case cases[] = {
      {"white", {1, 1, 1, 1}, 0.9f, 1.0f, 0, 0},
      {"black", {0, 0, 0, 1}, 0.0f, 0.02f, 0, 0},
      {"pure red", {1, 0, 0, 1}, 0.9f, 1.0f, 1, 1},
      {"dull red", {0.5f, 0.25f, 0.25f, 1}, 0.5f, 0.5f, 0.1f, 0.5f},  // S 0.5 less 0..0.4, V kept
      {"pale blue", {0.6f, 0.6f, 0.8f, 1}, 0.8f, 0.8f, 0.0f, 0.25f},  // S 0.25 less 0..0.4, floored at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeEffect(60, c.color);
    // No frame is stepped before the colors are read: they are given out on showing, also to
    // droplets that have not been launched.
    root->SetActive(true);
    float aLo = 1, aHi = 0;
    for (int i = 0; i < 60; ++i) {
      const Color d = DropletColor(i);
      const float mx = std::max({d.r, d.g, d.b}), mn = std::min({d.r, d.g, d.b});
      // A black droplet can have no bright channel at all, and the division would then be 0 / 0.
      const float sat = mx > 0 ? (mx - mn) / mx : 0;
      EXPECT_GE(mx, c.minValue - 1e-4f);
      EXPECT_LE(mx, c.maxValue + 1e-4f);
      EXPECT_GE(sat, c.minSat - 1e-4f);
      EXPECT_LE(sat, c.maxSat + 1e-4f);
      // Grays and pure reds have equal green and blue, and keep them equal as long as the hue is
      // unchanged. Pale blue does not, so it is left out.
      if (c.color.g == c.color.b) {
        EXPECT_NEAR(d.g, d.b, 1e-5f) << "the hue stays";
      }
      aLo = std::min(aLo, d.a), aHi = std::max(aHi, d.a);
    }
    EXPECT_GE(aLo, 0.5f);
    EXPECT_LE(aHi, 1.0f);
    EXPECT_GT(aHi - aLo, 0.2f) << "every droplet gets its own transparency";
    // MakeEffect overwrites root and effect, so the old objects are removed while they can still
    // be reached.
    SceneObject::DestroyNow(root);
  }
}

TEST_F(SprayEffectTest, NewColorReachesDropletsOnlyWhenTheEffectIsShownAgain) {
  MakeEffect(5, Color(1, 1, 1, 1));
  root->SetActive(true);
  engine.Step(0.05f);
  effect->setColor(Color(0, 0, 0, 1));
  engine.Step(0.05f);
  EXPECT_GE(DropletColor(0).r, 0.9f) << "droplets in flight keep their color";
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_LE(DropletColor(0).r, 0.02f);
}

TEST_F(SprayEffectTest, EmptyPoolRunsWithoutLaunching) {
  // With no droplets there is nothing to index, so the step must stay at 0 however long the effect
  // runs.
  MakeEffect(0);
  root->SetActive(true);
  for (int f = 0; f < 10; ++f) engine.Step(0.1f);
  EXPECT_EQ(effect->step, 0);
}

}  // namespace
}  // namespace sp
