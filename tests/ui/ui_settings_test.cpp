/*
 * Tests the settings screen: pausing, the sound button, the privacy button and the return to the
 * title. Showing the screen stops time and painting, and hiding it by any route tested here starts
 * time again. The sound state lives in the audio manager and the preferences, so the button has to
 * read it afresh on each opening. Each test shows the screen first and then calls its methods
 * directly.
 */
#include "ui/ui_settings.h"

#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "motion/clip.h"
#include "painting/mouse_painter.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "ui/screen_fixture.h"

namespace sp {
namespace {

// The sound clip's frames match the mute flag: frame 0 is sound on and frame 1 is sound off.
const char* kSettings = R"([
  {"name": "Painter", "components": [{"type": "MousePainter"}]},
  {"name": "Settings", "active": false, "components": [{"type": "RectTransform"},
    {"type": "UISettings", "m_buttonSound": "Canvas/Settings/Sound", "m_privacyButton": "Canvas/Settings/Privacy",
     "m_mousePainter": "Canvas/Painter"}],
   "children": [
    {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Clip", "m_sprites": ["on.png", "off.png"]}]},
    {"name": "Privacy", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}
])";

struct Settings : test::ScreenFixture {
  UISettings* settings{nullptr};
  AudioManager* audio{nullptr};
  void SetUp() override {
    ScreenFixture::SetUp();
    LoadScreens(kSettings);
    settings = Get<UISettings>("Canvas/Settings");
    audio = App::instance()->audioManager();
    // A missing component ends the setup here, so the tests never use a null pointer.
    ASSERT_TRUE(settings && audio);
  }
};

TEST_F(Settings, TheGameIsPausedAndPaintingOffExactlyWhileTheScreenIsShown) {
  auto* painter = Get<MousePainter>("Canvas/Painter");
  Show("Canvas/Settings");
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(game->IsPause());
  EXPECT_FALSE(painter->mouseEnabled);
  settings->Close();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(painter->mouseEnabled);
  Show("Canvas/Settings");
  // Bypasses Close on purpose. The game must resume here too, so the resuming has to hang on the
  // screen being hidden and not on that one method.
  Find("Canvas/Settings")->SetActive(false);  // hidden some other way
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(game->IsPause());
}

TEST_F(Settings, TheSoundButtonTogglesOnlyTheEffectsAndMirrorsTheStoredFlag) {
  // Both flags start cleared, so the music flag staying false after the toggle shows that it was
  // left alone.
  audio->SetMusicMute(false);
  audio->SetEffectsMute(false);
  Show("Canvas/Settings");
  auto* sound = Get<Clip>("Canvas/Settings/Sound");
  h.RunFrames(1);
  EXPECT_EQ(sound->CurFrame(), 0);
  settings->SetMute();
  EXPECT_TRUE(audio->effectsMute());
  EXPECT_FALSE(audio->musicMute());
  // The flag is stored as an integer, with 1 for muted, as soon as it is toggled.
  EXPECT_EQ(h.prefs().GetInt(AudioManager::EFFECTS_MUTE_KEY), 1);
  settings->Close();
  Show("Canvas/Settings");
  EXPECT_EQ(sound->CurFrame(), 1) << "reopened, it shows the stored flag";
  settings->SetMute();
  EXPECT_FALSE(audio->effectsMute());
  EXPECT_EQ(sound->CurFrame(), 0);
}

TEST_F(Settings, ThePrivacyButtonStaysOffWhileNoPrivacyOptionsAreRequired) {
  Show("Canvas/Settings");
  h.RunFrames(1);
  EXPECT_FALSE(Get<Button>("Canvas/Settings/Privacy")->interactable());
  // Called directly, since the disabled button could not be pressed; the call must not enable it
  // either.
  settings->ShowPrivacyOptions();
  EXPECT_FALSE(Get<Button>("Canvas/Settings/Privacy")->interactable());
}

// Counts the messages it receives, so a message sent twice would be noticed.
struct BackListener {
  int heard{0};
  void On(const GameMsg&) { ++heard; }
};

TEST_F(Settings, BackTitleClosesThenSendsBackTitleUI) {
  BackListener listener;
  // The callback points at a local object, so it has to be removed before the test ends. Remove is
  // given the same object and method as Add.
  game->msgManager.Add(GameMsg::BACK_TITLE_UI, MsgManager::Callback::Bind(&listener, &BackListener::On));
  Show("Canvas/Settings");
  settings->BackTitle();
  EXPECT_EQ(listener.heard, 1);
  EXPECT_FALSE(Find("Canvas/Settings")->activeSelf());
  // Leaving for the title must not carry the pause along.
  EXPECT_EQ(Time::timeScale(), 1);
  game->msgManager.Remove(GameMsg::BACK_TITLE_UI, MsgManager::Callback::Bind(&listener, &BackListener::On));
}

}  // namespace
}  // namespace sp
