/*
 * Shows, presses and closes the settings screen by direct method calls and checks the effects
 * outside it: time scale, the game's pause flag, painting, mute flags and stored preferences.
 * Before each test the fixture builds a small scene from JSON and fetches the screen and the audio
 * manager. The screen starts hidden, so a test calls Show first, and the shown state is what
 * pauses the game.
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

// The component fields find their targets by full path, so renaming an object here means changing
// the matching path and the tests' lookups too. The sprite order gives the frame numbers: frame 0
// is on.png, frame 1 is off.png.
const char* kSettings = R"([
  {"name": "Painter", "components": [{"type": "MousePainter"}]},
  {"name": "Settings", "active": false, "components": [{"type": "RectTransform"},
    {"type": "UISettings", "m_buttonSound": "Canvas/Settings/Sound", "m_buttonMusic": "Canvas/Settings/Music", "m_privacyButton": "Canvas/Settings/Privacy",
     "m_mousePainter": "Canvas/Painter"}],
   "children": [
    {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Clip", "m_sprites": ["on.png", "off.png"]}]},
    {"name": "Music", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Clip", "m_sprites": ["on.png", "off.png"]}]},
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
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use both pointers
    // unchecked.
    ASSERT_TRUE(settings && audio);
  }
};

// The second half hides the object without calling Close, so the release of pause and time scale
// can't depend on Close alone.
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
  Find("Canvas/Settings")->SetActive(false);  // hidden some other way
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(game->IsPause());
}

TEST_F(Settings, EachSwitchTogglesOnlyItsOwnFlagAndMirrorsTheStoredFlag) {
  struct Case {
    const char* button;
    bool music;
    const char* key;
  };
  const Case cases[] = {{"Canvas/Settings/Sound", false, AudioManager::EFFECTS_MUTE_KEY},
                        {"Canvas/Settings/Music", true, AudioManager::MUSIC_MUTE_KEY}};
  for (const Case& c : cases) {
    auto press = [&] { c.music ? settings->SetMusicMute() : settings->SetMute(); };
    auto own = [&] { return c.music ? audio->musicMute() : audio->effectsMute(); };
    auto other = [&] { return c.music ? audio->effectsMute() : audio->musicMute(); };
    // Clears both flags before the screen opens, so the second case doesn't inherit what the first
    // one left.
    audio->SetMusicMute(false);
    audio->SetEffectsMute(false);
    Show("Canvas/Settings");
    auto* clip = Get<Clip>(c.button);
    h.RunFrames(1);
    EXPECT_EQ(clip->CurFrame(), 0) << c.button;
    press();
    EXPECT_TRUE(own()) << c.button;
    EXPECT_FALSE(other()) << c.button;
    // Read straight after the press, with no frame or Close between, so the toggle itself must
    // store the value; 1 means muted.
    EXPECT_EQ(h.prefs().GetInt(c.key), 1) << c.button;
    settings->Close();
    Show("Canvas/Settings");
    EXPECT_EQ(clip->CurFrame(), 1) << c.button << ": reopened, it shows the stored flag";
    press();
    EXPECT_FALSE(own()) << c.button;
    EXPECT_EQ(clip->CurFrame(), 0) << c.button;
    settings->Close();
  }
}

TEST_F(Settings, ThePrivacyButtonStaysOffWhileNoPrivacyOptionsAreRequired) {
  Show("Canvas/Settings");
  h.RunFrames(1);
  EXPECT_FALSE(Get<Button>("Canvas/Settings/Privacy")->interactable());
  // Asking for the options when none are required must not enable the button.
  settings->ShowPrivacyOptions();
  EXPECT_FALSE(Get<Button>("Canvas/Settings/Privacy")->interactable());
}

struct BackListener {
  int heard{0};
  void On(const GameMsg&) { ++heard; }
};

TEST_F(Settings, BackTitleClosesThenSendsBackTitleUI) {
  BackListener listener;
  game->msgManager.Add(GameMsg::BACK_TITLE_UI, MsgManager::Callback::Bind(&listener, &BackListener::On));
  Show("Canvas/Settings");
  settings->BackTitle();
  EXPECT_EQ(listener.heard, 1);
  EXPECT_FALSE(Find("Canvas/Settings")->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  // The callback holds the address of a local, so it must be removed before the test returns. The
  // checks above are EXPECTs, which carry on after a failure and still reach this line.
  game->msgManager.Remove(GameMsg::BACK_TITLE_UI, MsgManager::Callback::Bind(&listener, &BackListener::On));
}

}  // namespace
}  // namespace sp
