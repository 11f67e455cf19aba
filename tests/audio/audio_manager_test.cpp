/*
 * Drives the audio manager against a preferences store in a temporary folder and an engine stepped
 * by hand. Tests get sources in two ways, from the manager's own Play calls and from objects set
 * up as a scene would, then flip the switches or step frames and look at what remains. Two
 * readings matter throughout: mute() is a source's own flag, while audible() also takes in the
 * switch of its group. The manager reads the stored switches as it is created, so a test has to
 * open the store, and write any values it wants restored, before MakeManager.
 */
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/test_wav.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/task_scheduler.h"
#include "platform/render/camera.h"
#include "platform/storage/preferences.h"

namespace sp {
namespace {

// A power of two is exact in binary, so frame times add up without rounding and lengths can be
// counted: 0.25 s is exactly 16 frames.
constexpr float kFrame = 1.0f / 64;

class AudioManagerTest : public ::testing::Test {
  test::LogCapture m_log{};
 protected:
  void SetUp() override {
    // Lines logged by earlier tests would otherwise count in the checks on warnings and errors.
    Log::ClearLines();
    ASSERT_TRUE(Preferences::instance().Open(dir.path()));
    engine.AddSystem(std::make_unique<AudioSystem>(true));
  }
  void TearDown() override {
    Preferences::instance().Close();
  }
  AudioManager* MakeManager() { return SceneObject::Create("AudioManager")->AddComponent<AudioManager>(); }
  static std::shared_ptr<AudioClip> Clip(double seconds) { return AudioClip::FromSamples("click", test::Silence(seconds), 1, 48000); }
  // A source as a scene configures it: a looping effect (the spray) unless marked as music.
  AudioSource* SceneSource(bool loop, bool music = false) {
    auto* s = SceneObject::Create(music ? "music" : loop ? "spray" : "effect")->AddComponent<AudioSource>();
    s->setLoop(loop);
    s->setMusic(music);
    s->setClip(Clip(2));
    s->Play();
    return s;
  }
  static bool AnyErrorLogged() {
    for (auto& line : Log::Lines())
      if (line.level == LogLevel::Error) return true;
    return false;
  }

  test::TempDir dir;
  Engine engine;
};

TEST_F(AudioManagerTest, EffectPlaysItsLengthAndItsObjectGoesWithinAFrame) {
  AudioManager* manager = MakeManager();
  // A Ref turns false when its object is destroyed, where a plain pointer would dangle; the loop
  // below relies on that by testing effect before isPlaying().
  Ref<AudioSource> effect = manager->PlayEffect(Clip(0.25), nullptr);
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_EQ(engine.activeScene()->Find("Play effect (AudioManager)"), &effect->sceneObject());
  int frames = 0;
  while (effect && effect->isPlaying()) {
    engine.Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 16);
  // The frame in which it stopped playing also removed it.
  EXPECT_FALSE(effect);
  EXPECT_EQ(engine.activeScene()->Find("Play effect (AudioManager)"), nullptr);
}

TEST_F(AudioManagerTest, EachOperationMakesItsNamedObject) {
  AudioManager* manager = MakeManager();
  SceneObject* camera = SceneObject::Create("Main Camera");
  camera->transform().setPosition({1, 2, 3});
  const Vector3 point{4, 5, 6};
  struct Case {
    AudioSource* source;
    const char* name;
    bool loop;
    SceneObject* parent;
    Vector3 position;
  };
  auto clip = Clip(1);
  // These plain pointers hold only until an effect ends, so Refs are taken from them before any
  // frame is stepped.
  const Case cases[] = {
      {manager->PlayEffect(clip, &camera->transform(), 0.5f), "Play effect (AudioManager)", false, camera, {0, 0, 0}},
      {manager->PlayEffect(clip, point, 0.5f), "Play effect at point (AudioManager)", false, nullptr, point},
      {manager->PlayMusic(clip, &camera->transform(), 0.5f), "Play music (AudioManager)", true, camera, {0, 0, 0}},
      {manager->PlayMusic(clip, point, 0.5f), "Play music at point (AudioManager)", true, nullptr, point},
  };
  for (const Case& c : cases) {
    SceneObject& o = c.source->sceneObject();
    EXPECT_EQ(o.name(), c.name);
    EXPECT_EQ(o.parentObject(), c.parent) << c.name;
    // The camera stands at (1, 2, 3) and the attached source still reports the origin, so its
    // offset from the camera is (-1, -2, -3), not zero.
    EXPECT_EQ(o.transform().position(), c.position) << c.name << ": attached keeping its world position";
    EXPECT_EQ(c.source->loop(), c.loop) << c.name;
    EXPECT_FLOAT_EQ(c.source->volume(), 0.5f);
    EXPECT_TRUE(c.source->playOnAwake());
    EXPECT_TRUE(c.source->isPlaying()) << c.name;
  }
  Ref<AudioSource> music = cases[3].source;
  Ref<AudioSource> effect = cases[1].source;
  // 70 frames are 70/64, about 1.09 s, just past the 1 s clip: the effect has ended while the
  // looping music has started over.
  for (int i = 0; i < 70; ++i) engine.Step(kFrame);
  EXPECT_FALSE(effect) << "effects go when they end";
  EXPECT_TRUE(music) << "music stays";
}

TEST_F(AudioManagerTest, EffectsMuteCoversLoopingEffectsAndMusicMuteOnlyMusic) {
  AudioManager* manager = MakeManager();
  AudioSource* music = SceneSource(true, true);
  AudioSource* spray = SceneSource(true);
  AudioSource* effect = SceneSource(false);
  AudioSource* hidden = SceneSource(false);
  hidden->sceneObject().SetActive(false);

  manager->SetEffectsMute(true);
  EXPECT_TRUE(effect->mute());
  EXPECT_TRUE(spray->mute()) << "a looping effect is still an effect";
  EXPECT_FALSE(music->mute());
  EXPECT_TRUE(music->audible());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(hidden->audible()) << "hidden at the switch, silenced all the same";
  EXPECT_TRUE(manager->PlayEffect(Clip(1), nullptr)->mute()) << "a later effect takes the flag";
  EXPECT_TRUE(manager->PlayMusic(Clip(1), nullptr)->audible());

  manager->SetEffectsMute(false);
  manager->SetMusicMute(true);
  EXPECT_TRUE(music->mute());
  EXPECT_FALSE(music->audible());
  EXPECT_FALSE(effect->mute()) << "an effect still playing is unmuted with the rest";
  EXPECT_TRUE(spray->audible());
  EXPECT_TRUE(effect->isPlaying());
  // The keys differ in the case of the first letter after the underscore and must keep that
  // spelling, or switches already stored would not be found.
  EXPECT_EQ(Preferences::instance().GetInt("AudioManager_musicMute"), 1);
  EXPECT_EQ(Preferences::instance().GetInt("AudioManager_EffectsMute"), 0);
}

TEST_F(AudioManagerTest, EachSwitchSilencesItsGroupsSourcesMadeAfterIt) {
  AudioManager* manager = MakeManager();
  manager->SetEffectsMute(true);
  // Made after the switch, as a level's spray and pen loops are when the level loads.
  AudioSource* spray = SceneSource(true);
  AudioSource* effect = SceneSource(false);
  AudioSource* music = SceneSource(true, true);
  // The switch works in two ways: sources present when it flips get their mute flag set, while
  // those a scene makes later keep their flag and are silenced through their group, which only
  // audible() shows.
  EXPECT_FALSE(spray->mute()) << "its own setting is left as configured";
  EXPECT_FALSE(spray->audible());
  EXPECT_FALSE(effect->audible());
  EXPECT_TRUE(music->audible());

  manager->SetEffectsMute(false);
  manager->SetMusicMute(true);
  AudioSource* laterMusic = SceneSource(true, true);
  EXPECT_FALSE(laterMusic->audible());
  EXPECT_TRUE(SceneSource(true)->audible());
  EXPECT_TRUE(spray->audible());
}

TEST_F(AudioManagerTest, SwitchesSurviveARestart) {
  struct Case {
    bool music;
    bool effects;
  };
  // Every pairing is written over the one before it, so the last one also proves that turning both
  // switches off is stored.
  for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    AudioManager* before = MakeManager();
    before->SetMusicMute(c.music);
    before->SetEffectsMute(c.effects);
    // The manager goes before the store closes, and reopening it makes the next manager read what
    // was really saved.
    SceneObject::DestroyNow(&before->sceneObject());
    Preferences::instance().Close();
    ASSERT_TRUE(Preferences::instance().Open(dir.path()));

    AudioManager* after = MakeManager();
    EXPECT_EQ(after->musicMute(), c.music);
    EXPECT_EQ(after->effectsMute(), c.effects);
    EXPECT_EQ(after->PlayMusic(Clip(1), nullptr)->audible(), !c.music);
    EXPECT_EQ(SceneSource(true)->audible(), !c.effects) << "the spray loop follows the sound switch";
    SceneObject::DestroyNow(&after->sceneObject());
  }
}

TEST_F(AudioManagerTest, WithoutAMusicClipOneWarningAndTheGameGoesOn) {
  AudioManager* manager = MakeManager();
  for (int i = 0; i < 5; ++i) engine.Step(kFrame);
  int warnings = 0;
  for (auto& line : Log::Lines()) warnings += line.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(test::Logged({"music"}));
  EXPECT_EQ(manager->musicSource(), nullptr);
  EXPECT_FALSE(AnyErrorLogged());
  EXPECT_TRUE(manager->PlayEffect(Clip(1), nullptr)->isPlaying());
}

TEST_F(AudioManagerTest, FirstRunStoresBothFlagsAsZero) {
  ASSERT_FALSE(Preferences::instance().HasKey("AudioManager_musicMute"));
  ASSERT_FALSE(Preferences::instance().HasKey("AudioManager_EffectsMute"));
  AudioManager* manager = MakeManager();
  EXPECT_FALSE(manager->musicMute());
  EXPECT_FALSE(manager->effectsMute());
  ASSERT_TRUE(Preferences::instance().HasKey("AudioManager_musicMute"));
  ASSERT_TRUE(Preferences::instance().HasKey("AudioManager_EffectsMute"));
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Preferences::instance().GetInt("AudioManager_musicMute", -1), 0);
  EXPECT_EQ(Preferences::instance().GetInt("AudioManager_EffectsMute", -1), 0);
}

TEST_F(AudioManagerTest, RestoresStoredFlagsAndAppliesThemAtCreation) {
  struct Case {
    int stored;
    bool muted;
  };
  // Only values above zero mean muted, and creation writes the flag back as 0 or 1: 7 comes back
  // as 1, -1 as 0.
  for (Case c : {Case{1, true}, Case{7, true}, Case{0, false}, Case{-1, false}}) {
    Preferences::instance().SetInt("AudioManager_EffectsMute", c.stored);
    Preferences::instance().SetInt("AudioManager_musicMute", c.stored);
    // Not marked as music, so it counts as an effect. It is made before the manager, so its flag
    // shows that creation also applies the stored switch to sources already there.
    AudioSource* music = SceneSource(true);
    AudioManager* manager = MakeManager();
    EXPECT_EQ(manager->effectsMute(), c.muted) << c.stored;
    EXPECT_EQ(manager->musicMute(), c.muted) << c.stored;
    EXPECT_EQ(music->mute(), c.muted) << c.stored;
    EXPECT_EQ(manager->PlayEffect(Clip(1), nullptr)->mute(), c.muted) << c.stored;
    EXPECT_EQ(Preferences::instance().GetInt("AudioManager_EffectsMute"), c.muted ? 1 : 0);
    SceneObject::DestroyNow(&manager->sceneObject());
  }
}

TEST_F(AudioManagerTest, EffectUnderAnObjectDestroyedFirstEndsItsTaskQuietly) {
  AudioManager* manager = MakeManager();
  SceneObject* camera = SceneObject::Create("Level camera");
  Ref<AudioSource> effect = manager->PlayEffect(Clip(1), &camera->transform());
  engine.Step(kFrame);
  ASSERT_EQ(TaskScheduler::instance().size(), 1u);
  // Destroy takes effect in the next step and takes the child effect along. The task that waits
  // for the effect may need one more frame to notice, hence the second step before the scheduler
  // is expected to be empty.
  SceneObject::Destroy(camera);
  engine.Step(kFrame);
  EXPECT_FALSE(effect);
  engine.Step(kFrame);
  EXPECT_EQ(TaskScheduler::instance().size(), 0u);
  EXPECT_FALSE(AnyErrorLogged());
  EXPECT_TRUE(manager->isActiveAndEnabled());
}

TEST_F(AudioManagerTest, ClickEffectGoesUnderTheMainCamera) {
  AudioManager* manager = MakeManager();
  EXPECT_EQ(manager->PlayEffectAtMainCamera(Clip(1))->sceneObject().parentObject(), nullptr) << "no camera: the scene root";
  SceneObject* cameraObject = SceneObject::Create("Main Camera");
  cameraObject->AddComponent<Camera>()->setIsMain(true);
  // The camera is looked up on each call, so one made after the manager is found.
  AudioSource* click = manager->PlayEffectAtMainCamera(Clip(1));
  EXPECT_EQ(click->sceneObject().parentObject(), cameraObject);
  EXPECT_FLOAT_EQ(click->volume(), 1);
}

TEST_F(AudioManagerTest, EffectWithoutAClipIsRemovedAtOnce) {
  AudioManager* manager = MakeManager();
  Ref<AudioSource> effect = manager->PlayEffect(nullptr, nullptr);
  // Even without a clip the caller gets a source, one that is not playing, and the next frame
  // removes it.
  ASSERT_TRUE(effect);
  EXPECT_FALSE(effect->isPlaying());
  engine.Step(kFrame);
  EXPECT_FALSE(effect);
}

}  // namespace
}  // namespace sp
