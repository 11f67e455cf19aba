/*
 * Feeds short input scripts to an engine and checks what the game sees of them. Play adds the
 * script player and a Watcher, then steps the engine. The Watcher notes the frames in which
 * presses, releases and the back key show up, and the pause calls, and the tests compare these
 * with the script.
 */
#include "platform/core/input_script_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"

namespace sp {
namespace {

// Writes down, per frame, what the game saw of the input.
class Watcher : public Behaviour {
 public:
  std::vector<long long> downFrames, upFrames, backFrames;
  std::vector<bool> pauses;
  Vector2 downAt{-1, -1};
  // Counts from 0, as the script's frame numbers do, so the two compare directly.
  long long frame{0};

 protected:
  void OnFrame() override {
    // The position is read in the frame of the press, before a later move can change it.
    if (Input::pointerDown()) downFrames.push_back(frame), downAt = Input::pointerPosition();
    if (Input::pointerUp()) upFrames.push_back(frame);
    if (Input::GetKeyDown(Key::Back)) backFrames.push_back(frame);
    ++frame;
  }
  void OnAppPause(bool paused) override { pauses.push_back(paused); }
};

class ScriptPlayer : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Set(540, 960, ScreenOrientation::Portrait); }
  Watcher* Play(const char* text, int frames) {
    std::string error;
    auto script = InputScript::Parse(text, "t.txt", &error);
    EXPECT_TRUE(script) << error;
    engine.AddSystem(std::make_unique<InputScriptPlayer>(*script));
    auto* w = SceneObject::Create("w")->AddComponent<Watcher>();
    for (int i = 0; i < frames; ++i) engine.Step(0.02f);
    return w;
  }
  Engine engine;
};

TEST_F(ScriptPlayer, EventsArriveAtTheStartOfTheirFrameInScreenPixels) {
  Watcher* w = Play("3 down 270 700\n4 move 300 690\n6 up 300 690\n8 key back\n", 10);
  EXPECT_EQ(w->downFrames, (std::vector<long long>{3}));
  EXPECT_EQ(w->upFrames, (std::vector<long long>{6}));
  // 700 down from the top of a 960 high screen is 260 up from the bottom; x is unchanged.
  EXPECT_EQ(w->backFrames, (std::vector<long long>{8})) << "the back key is down for one frame";
  // Window pixels from the top-left become screen pixels from the bottom-left.
  EXPECT_EQ(w->downAt, Vector2(270, 960 - 700));
}

TEST_F(ScriptPlayer, APressAndReleaseInOneFrameBothReachTheGame) {
  Watcher* w = Play("2 down 10 10\n2 up 10 10\n", 4);
  // Both edges must show in frame 2, although the pointer is never held across a frame.
  EXPECT_EQ(w->downFrames, (std::vector<long long>{2}));
  EXPECT_EQ(w->upFrames, (std::vector<long long>{2}));
}

TEST_F(ScriptPlayer, PauseAndResumeReachOnAppPauseOnceEach) {
  // Phones report going to the background twice (app and window events); the game hears it once.
  Watcher* w = Play("1 pause\n1 pause\n3 resume\n4 resume\n", 6);
  EXPECT_EQ(w->pauses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace sp
