/*
 * Checks that a sound source keeps time by engine frames, whatever its mute state or the game's
 * time scale, and that the mixer's voices follow the sources. Sources are built on scene objects
 * with silent clips made in memory, so that only lengths and positions matter. Each Engine::Step
 * moves playback on by one frame, and the tests count steps until isPlaying() turns false. The
 * fixture tests look at sources alone; the AudioSystemDevice tests build their own engine and also
 * look at deviceOpen() and voices(). Those set the SDL driver variable before the audio system is
 * made, since SDL reads it when audio starts.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>

#include "common/log_capture.h"
#include "common/quiet_log_test.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_mixer_audio.h"
#include "platform/audio/test_wav.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace sp {
namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary, so clip ends land on frame boundaries

class AudioSourcePlayback : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    engine.AddSystem(std::make_unique<AudioSystem>(true));
  }

  // Gives a mono source at 48000 Hz that has not been told to play. With a frame of 1/64 s, 0.25 s
  // is 12000 samples and lasts 16 frames.
  AudioSource* MakeSource(double seconds, bool loop = false) {
    SceneObject* o = SceneObject::Create("speaker");
    auto* s = o->AddComponent<AudioSource>();
    s->setLoop(loop);
    s->setClip(AudioClip::FromSamples("tone", test::Silence(seconds), 1, 48000));
    return s;
  }
  // Counts the steps taken while the source still plays. The limit turns a source that never ends,
  // such as a looping one, into a wrong count instead of a hang.
  int FramesUntilSilent(AudioSource* s, int limit = 1000) {
    int n = 0;
    while (s->isPlaying() && n < limit) {
      engine.Step(kFrame);
      ++n;
    }
    return n;
  }

  Engine engine;
};

TEST_F(AudioSourcePlayback, PlaysForExactlyTheClipLengthInRealTime) {
  AudioSource* s = MakeSource(0.25);
  s->Play();
  // Game time stopped: a paused game still hears its effects end on time.
  Time::setTimeScale(0);
  EXPECT_TRUE(s->isPlaying());
  // 0.25 s at 64 frames a second is 16 frames, even though game time stands still.
  EXPECT_EQ(FramesUntilSilent(s), 16);
}

TEST_F(AudioSourcePlayback, MutedSourceKeepsItsPosition) {
  AudioSource* s = MakeSource(0.25);
  s->Play();
  for (int i = 0; i < 8; ++i) engine.Step(kFrame);
  s->setMute(true);
  for (int i = 0; i < 4; ++i) engine.Step(kFrame);
  EXPECT_TRUE(s->isPlaying());
  // Both the 8 audible and the 4 muted frames count: 12 / 64 = 0.1875 s. That leaves 16 - 12 = 4
  // frames after unmuting.
  EXPECT_DOUBLE_EQ(s->time(), 0.1875);
  s->setMute(false);
  EXPECT_EQ(FramesUntilSilent(s), 4);
}

TEST_F(AudioSourcePlayback, LoopingSourcePlaysOnAndWraps) {
  AudioSource* s = MakeSource(0.25, true);
  s->Play();
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  EXPECT_TRUE(s->isPlaying());
  // 20 frames are 0.3125 s, one whole pass of 0.25 s and 0.0625 s into the next.
  EXPECT_DOUBLE_EQ(s->time(), 0.0625);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourcePlayback, PlayRestartsFromTheBeginning) {
  AudioSource* s = MakeSource(0.25);
  s->Play();
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);
  s->Play();
  // Without a restart only 16 - 10 = 6 frames would be left.
  EXPECT_EQ(FramesUntilSilent(s), 16);
}

TEST_F(AudioSourcePlayback, HidingOrDestroyingTheObjectSilencesIt) {
  AudioSource* hidden = MakeSource(1);
  // Play on awake is switched off so that showing the object again cannot start the sound by
  // itself and hide whether the old playback was resumed.
  hidden->setPlayOnAwake(false);
  hidden->Play();
  hidden->sceneObject().SetActive(false);
  EXPECT_FALSE(hidden->isPlaying());
  hidden->sceneObject().SetActive(true);
  EXPECT_FALSE(hidden->isPlaying()) << "showing it again does not resume unless it plays on activation";

  AudioSource* destroyed = MakeSource(1);
  destroyed->setPlayOnAwake(false);
  destroyed->Play();
  // Destroy takes effect during the following step, so the pointer must not be used after it; the
  // Ref can still be asked and must then test false.
  Ref<AudioSource> ref(destroyed);
  SceneObject::Destroy(&destroyed->sceneObject());
  engine.Step(kFrame);
  EXPECT_FALSE(ref);
}

TEST_F(AudioSourcePlayback, PlayOnAwakeStartsWhenTheObjectIsShown) {
  SceneObject* o = SceneObject::Create("speaker");
  // Hidden before the source is added, so that the first activation comes when the clip is already
  // set. MakeSource would add the source to a visible object.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->setClip(AudioClip::FromSamples("tone", test::Silence(0.5), 1, 48000));
  EXPECT_FALSE(s->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying()) << "plays again on every activation";
  // The setting is read at activation, so turning it off matters from the next time the object is
  // shown.
  s->setPlayOnAwake(false);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourcePlayback, RefusesToPlayWhileHiddenOrWithoutAClip) {
  AudioSource* s = MakeSource(0.5);
  // Otherwise showing the object further down would start the sound before the clip is taken away.
  s->setPlayOnAwake(false);
  s->sceneObject().SetActive(false);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Log::Contains("cannot play while its object is hidden"));
  s->sceneObject().SetActive(true);
  s->setClip(nullptr);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Log::Contains("has no clip"));
}

TEST_F(AudioSourcePlayback, PlaceholderOfABadFileEndsAtOnce) {
  AudioSource* s = MakeSource(1);
  s->setClip(AudioClip::Placeholder());
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  // The audio system must also get through a frame with a source whose playback ended as soon as
  // it began.
  engine.Step(kFrame);
}

// The mixer path, on SDL's dummy device: channels follow the sources and timing is unchanged.
TEST(AudioSystemDevice, MixerChannelsFollowTheSources) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::LogCapture log;
  Engine engine;
  auto system = std::make_unique<AudioSystem>(false);
  // The engine takes ownership below, so a plain pointer is kept for the questions; it is valid as
  // long as the engine lives.
  AudioSystem* audio = system.get();
  engine.AddSystem(std::move(system));
  if (!audio->deviceOpen()) GTEST_SKIP() << "SDL's dummy audio driver is not available";

  auto* effect = SceneObject::Create("effect")->AddComponent<AudioSource>();
  effect->setClip(AudioClip::FromSamples("tone", test::Silence(0.25, 16000), 1, 16000));  // resampled to the device rate
  auto* music = SceneObject::Create("music")->AddComponent<AudioSource>();
  music->setLoop(true);
  music->setMute(true);
  // Two channels need twice the samples: 0.2 s at 44100 is 8820 values, or 4410 stereo frames, a
  // clip of 0.1 s.
  auto stereo = AudioClip::FromSamples("loop", test::Silence(0.1 * 2, 44100), 2, 44100);
  music->setClip(stereo);
  effect->Play();
  music->Play();
  engine.Step(kFrame);
  // The muted music holds a channel too; muting does not give up its voice.
  EXPECT_EQ(audio->voices(), 2);
  AudioListener::setVolume(0.5f);
  // Starts at one because the step before the voice check already played a frame of the effect.
  int frames = 1;
  while (effect->isPlaying()) {
    engine.Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 16);
  // One more step lets the audio system drop the finished effect's channel; the looping music
  // keeps the other.
  engine.Step(kFrame);
  EXPECT_EQ(audio->voices(), 1);
  // Destroyed at the end of this frame; the mixer hears of it at the next frame's audio step.
  SceneObject::Destroy(&music->sceneObject());
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_EQ(audio->voices(), 0);
}

// The mixer is opened with the sound device; without it the game plays silently, its sources
// keeping time as in a headless run, and says why once.
TEST(AudioSystemDevice, WithoutTheMixerLibraryTheGameRunsSilently) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::LogCapture log;
  Engine engine;
  // Set before the audio system is made, so that the mixer is looked for under a name that cannot
  // be loaded.
  SdlMixerAudio::SetLibrary("libsprayshop-absent.so.0");
  auto system = std::make_unique<AudioSystem>(false);
  AudioSystem* audio = system.get();
  engine.AddSystem(std::move(system));
  EXPECT_FALSE(audio->deviceOpen());
  // The library name is static and outlives this engine, so it is put back for the tests that
  // follow in the same process, but only after deviceOpen() has given its answer.
  SdlMixerAudio::SetLibrary(SdlMixerAudio::DefaultLibrary());
  EXPECT_TRUE(Log::Contains("No sound device (SDL2_mixer could not be loaded: libsprayshop-absent.so.0"));

  auto* effect = SceneObject::Create("effect")->AddComponent<AudioSource>();
  effect->setClip(AudioClip::FromSamples("tone", test::Silence(0.25, 16000), 1, 16000));
  effect->Play();
  int frames = 0;
  // Bounded, so that a source that stops keeping time without a device fails the count instead of
  // hanging.
  while (effect->isPlaying() && frames < 100) {
    engine.Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 16) << "plays for the clip's length";
  EXPECT_EQ(audio->voices(), 0);
  // Kept in a variable so that begin and end belong to the same container. The count runs after
  // all the frames, so a message repeated by a later step would show.
  const auto lines = Log::Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.text.find("No sound device") != std::string::npos; }), 1);
}

// The device opens beside the first frames; a sound started before it is open is heard once it is.
TEST(AudioSystemDevice, ASoundStartedWhileTheDeviceOpensIsPlayedOnceItIs) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::LogCapture log;
  Engine engine;
  auto* music = SceneObject::Create("music")->AddComponent<AudioSource>();
  // Looping keeps the short clip playing, so the source still wants a voice when the system
  // arrives.
  music->setLoop(true);
  music->setClip(AudioClip::FromSamples("loop", test::Silence(0.1, 44100), 1, 44100));
  music->Play();
  auto system = std::make_unique<AudioSystem>(false);
  AudioSystem* audio = system.get();
  engine.AddSystem(std::move(system));
  if (!audio->deviceOpen()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  // Opening the device gives no voice by itself; the source that is already playing is picked up
  // in the next step.
  EXPECT_EQ(audio->voices(), 0);
  engine.Step(kFrame);
  EXPECT_EQ(audio->voices(), 1);
}

}  // namespace
}  // namespace sp
