// The audio of the booted game: the music loop, the one place clicks sound from, and the switches
// as a player uses them.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_clip_list.h"
#include "audio/audio_manager.h"
#include "common/harness.h"
#include "common/temp_dir.h"
#include "core/app.h"
#include "platform/audio/audio_source.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/ui/button.h"
#include "services/ads_manager.h"
#include "ui/screen_fixture.h"

namespace sp {
namespace {

// Both are looked up anew on every call, because a test that boots the game twice gets a new App;
// a harness must have started first.
AudioManager* Audio() { return App::instance()->audioManager(); }
AudioClipList* Clips() { return App::instance()->audioList(); }

// Compares the clip pointers, not their samples, over all sources there are, so two clicks at once
// count as 2.
int PlayingWith(const std::shared_ptr<AudioClip>& clip) {
  int n = 0;
  for (AudioSource* s : AudioSource::all()) n += s->clip() == clip && s->isPlaying();
  return n;
}

struct GameAudio : test::ScreenFixture {};

TEST(GameAudioRun, TheMusicLoopPlaysOnTheTitleAndIntoALevel) {
  Harness h;
  ASSERT_TRUE(h.started()) << h.error();
  ASSERT_TRUE(h.WaitForScene("UI"));
  AudioSource* music = Audio()->musicSource();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->clip(), Clips()->music());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->music());
  EXPECT_TRUE(music->loop());
  EXPECT_FLOAT_EQ(music->volume(), AudioManager::MUSIC_VOLUME);
  // Read on the title and compared in the level: a loop stopped and started again would carry
  // another id even though isPlaying() looked the same.
  const uint64_t play = music->playId();
  ASSERT_TRUE(h.WaitFor("Title/Level0", Reach::Interactable));
  ASSERT_TRUE(h.Tap("Title/Level0"));
  ASSERT_TRUE(h.WaitForScene("Level0"));
  h.RunFrames(5);
  ASSERT_EQ(Audio()->musicSource(), music);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->playId(), play) << "the same loop goes on, not restarted";
}

TEST_F(GameAudio, ATapOnAnyButtonClicksOnceThroughTheManager) {
  // The buttons are 300 units high and 600 apart, which leaves a gap of 300, so a tap on Plain
  // cannot land on Off.
  LoadScreens(R"([{"name": "Plain", "components": [{"type": "RectTransform", "m_sizeDelta": [300, 300]},
      {"type": "Image"}, {"type": "Button"}, {"type": "AccessibleLabel", "m_enLabel": "Plain", "m_cnLabel": "按钮"}]},
    {"name": "Off", "components": [{"type": "RectTransform", "m_sizeDelta": [300, 300], "m_anchoredPosition": [0, 600]},
      {"type": "Image"}, {"type": "Button", "m_interactable": false}, {"type": "AccessibleLabel", "m_enLabel": "Off", "m_cnLabel": "关"}]}])");
  const auto& click = Clips()->mouseDownSound();
  ASSERT_TRUE(click);
  h.RunFrames(30);  // the title's own sounds have ended
  ASSERT_EQ(PlayingWith(click), 0);
  ASSERT_TRUE(h.Tap("Canvas/Plain"));
  EXPECT_EQ(PlayingWith(click), 1) << "a button with no sound of its own clicks";
  h.RunFrames(30);
  // Calls Click() directly instead of tapping, so it is the button's own check that keeps it
  // silent, not the hit test. The frames before it let the first click run out.
  Get<Button>("Canvas/Off")->Click();
  EXPECT_EQ(PlayingWith(click), 0) << "a button that is off stays silent";
}

TEST_F(GameAudio, MusicIsDuckedWhileAnAdOrAVideoShows) {
  AudioSource* music = Audio()->musicSource();
  ASSERT_NE(music, nullptr);
  const float full = AudioManager::MUSIC_VOLUME, low = AudioManager::MUSIC_VOLUME * AudioManager::DUCK_GAIN;
  AdsManager::instance().adState = 1;
  // The volume follows the ad state when a frame runs, so each change needs one before the volume
  // is read.
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(music->volume(), low);
  AdsManager::instance().adState = 2;  // closed, counting down
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(music->volume(), full);
  Audio()->AddDuck();
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(music->volume(), low);
  // No frame runs between these four calls, so only their net effect on the volume is seen.
  Audio()->RemoveDuck();
  Audio()->RemoveDuck();  // one too many does not leave it stuck
  Audio()->AddDuck();
  Audio()->RemoveDuck();
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(music->volume(), full);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(GameAudio, MusicStopsWhileTheAppIsInTheBackgroundButNotUnderAnAd) {
  AudioSource* music = Audio()->musicSource();
  ASSERT_NE(music, nullptr);
  DesktopOverlay::SetAppPaused(true);
  h.RunFrames(2);
  EXPECT_FALSE(music->isPlaying());
  DesktopOverlay::SetAppPaused(false);
  h.RunFrames(1);
  EXPECT_TRUE(music->isPlaying());

  // A full-screen ad covers the app, which hears a pause first: the music goes on under it, ducked.
  DesktopOverlay::SetAppPaused(true);
  // The pause and the ad state are both set before a frame runs, so the game sees them together;
  // below they are also lifted together.
  AdsManager::instance().adState = 1;
  h.RunFrames(2);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume(), AudioManager::MUSIC_VOLUME * AudioManager::DUCK_GAIN);
  AdsManager::instance().adState = 2;
  DesktopOverlay::SetAppPaused(false);
  h.RunFrames(1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume(), AudioManager::MUSIC_VOLUME);
}

TEST(GameAudioRestart, TheSettingsSwitchesSurviveARestart) {
  test::TempDir dir;
  HarnessOptions o;
  // Both boots use this folder, which is what carries the switches from one to the other.
  o.dataDir = dir.path();
  {
    // The inner scope shuts the first game down before the second opens the same folder.
    Harness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.WaitForScene("UI"));
    ASSERT_TRUE(h.WaitFor("Title/Settings", Reach::Interactable));
    ASSERT_TRUE(h.Tap("Title/Settings"));
    ASSERT_TRUE(h.WaitFor("Settings/Card/Music", Reach::Interactable));
    ASSERT_TRUE(h.Tap("Settings/Card/Music"));
    ASSERT_TRUE(h.Tap("Settings/Card/Sound"));
    EXPECT_TRUE(Audio()->musicMute());
    EXPECT_TRUE(Audio()->effectsMute());
  }
  Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  ASSERT_TRUE(h.WaitForScene("UI"));
  EXPECT_TRUE(Audio()->musicMute());
  EXPECT_TRUE(Audio()->effectsMute());
  // Starting muted still creates the music source; only its sound is withheld.
  ASSERT_NE(Audio()->musicSource(), nullptr);
  EXPECT_FALSE(Audio()->musicSource()->audible());
}

}  // namespace
}  // namespace sp
