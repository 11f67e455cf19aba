/*
 * Runs two brushes through strokes: a spray can with sound and droplets, and a pen with neither.
 * The constructor wires both up and steps one frame, so the tests start with the droplets hidden.
 * A stroke is StartPainting, then Painting for each pointer position, then StopPainting; the sound
 * follows the first and last of these, while the droplets wait for a Painting call that gives them
 * a place.
 */
#include "painting/color_brush.h"

#include <gtest/gtest.h>

#include "common/log_capture.h"
#include "painting/spray_effect.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace sp {
namespace {

// A spray can (tip and nozzle inside the image, droplets beside it, a looping sound) and a pen.
class ColorBrushTest : public ::testing::Test {
  // Declared before the engine, so it is built first and destroyed last, and covers the engine's
  // whole life.
  test::LogCapture m_log{};
 protected:
  ColorBrushTest() {
    Log::ClearLines();
    SceneObject* can = SceneObject::Create("SprayCan");
    can->AddComponent<Image>();
    SceneObject* tip = SceneObject::Create("Tip", &can->transform());
    tip->transform().setLocalPosition({66, 102, 0});
    SceneObject* nozzle = SceneObject::Create("Nozzle", &can->transform());
    nozzle->transform().setLocalPosition({36, 88, 0});
    effect = SceneObject::Create("Spray");
    sprayEffect = effect->AddComponent<SprayEffect>();
    SceneObject* droplet = SceneObject::Create("Droplet", &effect->transform());
    droplet->AddComponent<Image>();
    sprayEffect->m_particles.emplace_back(droplet);
    source = can->AddComponent<AudioSource>();
    // With this off, a playing source in a test can only be the work of StartPainting.
    source->setPlayOnAwake(false);
    source->setLoop(true);
    // 4410 samples at 44100 Hz make a tenth of a second of silence; looping keeps it playing
    // through a longer stroke.
    source->setClip(AudioClip::FromSamples("spray", std::vector<int16_t>(4410, 0), 1, 44100));
    spray = can->AddComponent<ColorBrush>();
    spray->m_brushType = BrushType::Spray;
    spray->m_brushPos = tip;
    spray->m_sprayEffectPos = nozzle;
    spray->m_sprayEffect = effect;
    spray->m_audioSource = source;

    SceneObject* penObject = SceneObject::Create("Pen");
    penObject->AddComponent<Image>();
    SceneObject* penTip = SceneObject::Create("Tip", &penObject->transform());
    penTip->transform().setLocalPosition({-94, -134, 0});
    pen = penObject->AddComponent<ColorBrush>();
    pen->m_brushType = BrushType::Pen;
    pen->m_brushPos = penTip;
    engine.Step(0.02f);  // first frames: the spray effect starts hidden
  }

  Engine engine;
  SceneObject* effect{nullptr};
  SprayEffect* sprayEffect{nullptr};
  AudioSource* source{nullptr};
  ColorBrush* spray{nullptr};
  ColorBrush* pen{nullptr};
};

TEST_F(ColorBrushTest, SprayEffectStartsHidden) { EXPECT_FALSE(effect->activeSelf()); }

TEST_F(ColorBrushTest, BrushPosIsTheTipAfterFollowingThePointer) {
  spray->Painting({300, 400});
  EXPECT_EQ(spray->transform().position(), Vector3(300, 400, 0));
  // The brush's own position is the pointer; the tip adds its local offset: 300 + 66 and 400 +
  // 102. The pen's offset is negative, so its tip lies left of and below the pointer.
  EXPECT_EQ(spray->brushPos(), Vector2(366, 502));
  pen->Painting({300, 400});
  EXPECT_EQ(pen->brushPos(), Vector2(206, 266));
}

TEST_F(ColorBrushTest, StrokeOfTheSprayCanPlaysTheSoundAndShowsDropletsAtTheNozzle) {
  spray->StartPainting();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(effect->activeSelf()) << "no droplets before the first Painting";
  spray->Painting({100, 200});
  EXPECT_TRUE(effect->activeSelf());
  // Droplets come from the nozzle and not from the tip: 100 + 36 and 200 + 88.
  EXPECT_EQ(effect->transform().position(), Vector3(136, 288, 0));
  spray->StopPainting();
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(ColorBrushTest, HidingTheBrushMidStrokeStopsSoundAndDroplets) {
  spray->StartPainting();
  spray->Painting({100, 200});
  // StopPainting is not called here, so deactivating the object has to end the stroke by itself.
  spray->sceneObject().SetActive(false);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(ColorBrushTest, PenWithoutSoundOrEffectOnlyMoves) {
  pen->StartPainting();
  pen->Painting({10, 20});
  pen->StopPainting();
  EXPECT_EQ(pen->transform().position(), Vector3(10, 20, 0));
  // A missing sound or effect is normal for a pen and must not be reported, unlike a spray can
  // that lacks its nozzle.
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(ColorBrushTest, ColorTintsTheImageAndReachesTheSprayEffect) {
  const Color green(0.2f, 0.8f, 0.3f, 1);
  spray->setColor(green);
  EXPECT_EQ(spray->color(), green);
  EXPECT_EQ(spray->GetComponent<Image>()->color(), green);
  EXPECT_EQ(sprayEffect->color(), green);
  pen->setColor(green);
  EXPECT_EQ(pen->GetComponent<Image>()->color(), green);
}

TEST_F(ColorBrushTest, SprayCanWithoutNozzleWarnsInsteadOfFailing) {
  spray->m_sprayEffectPos = nullptr;
  // Painting runs twice to show that the warning is given once and not on each frame of a stroke.
  spray->Painting({1, 2});
  spray->Painting({1, 2});
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(spray->transform().position(), Vector3(1, 2, 0)) << "the image still follows";
}

}  // namespace
}  // namespace sp
