/*
 * Pins down the order of the steps within an engine frame, and what a new Engine resets. Recorder
 * systems and a behaviour append a line to one shared list whenever the engine calls them, and the
 * tests compare that list, or places and counts in it, with what a frame should give. The list is
 * global, so each test clears it just before the step it looks at. Input is fed before Step, which
 * applies it. The last test leaves screen, time, input, log and asset settings changed by one
 * engine and checks that the next starts from the defaults.
 */
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "platform/scene/assets.h"

namespace sp {
namespace {

// Written by the systems, the behaviour and the draw decider alike, so their calls end up in one
// sequence. Tests that run an earlier step clear it before the one they measure.
std::vector<std::string> g_steps;

// Writes down every step it is driven through, with its own name.
class StepRecorder : public EngineSystem {
 public:
  explicit StepRecorder(std::string name, bool swallow = false) : m_name(std::move(name)), m_swallow(swallow) {}
  void OnEvents() override { Note("events"); }
  void OnSceneCompletions() override { Note("scenes"); }
  void OnServiceCompletions() override { Note("services"); }
  void OnWebCompletions() override { Note("web"); }
  // Returning true claims the pointer for the overlay. A swallowing recorder does so only while
  // the pointer went down in this frame, so frames without a press reach the UI as usual.
  bool OnOverlayPointer() override {
    Note("overlay");
    return m_swallow && Input::pointerDown();
  }
  void OnUiPointer() override {
    Note("ui pointer");
    // A line of its own, so a test can tell a UI step that ran from one that also saw the press.
    if (Input::pointerDown()) Note("ui saw the press");
  }
  void OnPhysics(float) override { Note("physics"); }
  void OnAnimation(float) override { Note("animation"); }
  void OnAudioVideo() override { Note("audio video"); }
  void OnRenderGame() override { Note("render game"); }
  void OnRenderUi() override { Note("render ui"); }
  void OnRenderOverlays() override { Note("render overlays"); }
  void OnRenderSkipped() override { Note("render skipped"); }
  void OnPresent() override { Note("present"); }
  void OnSwap() override { Note("swap"); }

 private:
  void Note(const char* step) { g_steps.push_back(m_name + " " + step); }
  std::string m_name;
  bool m_swallow{false};
};

// Puts a behaviour's callbacks and its task into the same list as the systems. The task started in
// the first frame waits for the second, where it notes "task", then "end of frame", and destroys
// its own object. So "destroyed" falls in that second frame as well.
class StepBehaviour : public Behaviour {
 protected:
  void OnFirstFrame() override {
    g_steps.push_back("first frame");
    StartTask(Wait());
  }
  void OnFrame() override {
    g_steps.push_back("frame");
    if (Input::pointerDown()) g_steps.push_back("frame saw the press");
  }
  void OnLateFrame() override { g_steps.push_back("late frame"); }
  void OnDestroyed() override { g_steps.push_back("destroyed"); }
  Task Wait() {
    co_await NextFrame();
    g_steps.push_back("task");
    co_await EndOfFrame();
    g_steps.push_back("end of frame");
    SceneObject::Destroy(&sceneObject());
  }
};

// The second frame of a behaviour added before the first: its task and its destroy fall in it.
std::vector<std::string> SecondFrame(const std::vector<const char*>& addOrder, std::function<bool()> drawDecider = nullptr) {
  test::LogCapture log;
  Engine engine;
  engine.SetDrawDecider(std::move(drawDecider));
  for (const char* name : addOrder) engine.AddSystem(std::make_unique<StepRecorder>(name));
  SceneObject::Create("o")->AddComponent<StepBehaviour>();
  engine.Step(0.02f);
  // Drops the first frame, with its "first frame" line and whatever the decider noted there.
  g_steps.clear();
  engine.Step(0.02f);
  // The list is copied before the local engine is torn down, so nothing written during teardown
  // gets into the result.
  return g_steps;
}

TEST(FrameOrder, StepsRunInTheDocumentedOrderWhateverOrderSystemsWereAdded) {
  const std::vector<std::string> expected{
      "a events", "b events", "a scenes", "b scenes", "a services", "b services", "a web", "b web",
      "a overlay", "b overlay", "a ui pointer", "b ui pointer", "a physics", "b physics", "frame", "task", "late frame",
      "a animation", "b animation", "a audio video", "b audio video", "a render game", "b render game",
      "a render ui", "b render ui", "a render overlays", "b render overlays", "end of frame", "destroyed",
      "a present", "b present", "a swap", "b swap"};
  EXPECT_EQ(SecondFrame({"a", "b"}), expected);
  // Added the other way round, each step still comes at its place; within a step, in the order added.
  std::vector<std::string> swapped = expected;
  // Turns each neighbouring "a x", "b x" into "b x", "a x". After a swap the "a" line stands
  // before the next pair's "a" line or a behaviour line, so it is not moved again. The behaviour
  // lines begin with neither letter and stay in place.
  for (size_t i = 0; i + 1 < swapped.size(); ++i)
    if (swapped[i][0] == 'a' && swapped[i + 1][0] == 'b') std::swap(swapped[i], swapped[i + 1]);
  EXPECT_EQ(SecondFrame({"b", "a"}), swapped);
}

// Asked after the frame's audio and video, so it sees what the frame's events and behaviours decided.
TEST(FrameOrder, AFrameTheDeciderSkipsIsNeitherRenderedNorPresentedButEndsAsUsual) {
  const std::vector<std::string> skipped = SecondFrame({"a"}, [] {
    g_steps.push_back("asked");
    return false;
  });
  // "a render skipped" stands in for the three render steps, and present and swap are absent. The
  // task's end of frame and the destroy still happen, so game logic does not depend on drawing.
  const std::vector<std::string> expected{"a events",      "a scenes", "a services",     "a web",          "a overlay",
                                          "a ui pointer",  "a physics", "frame",         "task",           "late frame",
                                          "a animation",   "a audio video", "asked",     "a render skipped", "end of frame",
                                          "destroyed"};
  EXPECT_EQ(skipped, expected);
  const std::vector<std::string> drawn = SecondFrame({"a"}, [] { return true; });
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "a present"), drawn.end());
  EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "a render skipped"), drawn.end());
}

TEST(FrameOrder, FirstFramesComeAfterThePointerStepsAndBeforePhysics) {
  test::LogCapture log;
  Engine engine;
  engine.AddSystem(std::make_unique<StepRecorder>("s"));
  SceneObject::Create("o")->AddComponent<StepBehaviour>();
  g_steps.clear();
  engine.Step(0.02f);
  // Index of the first line equal to s, or the size of the list if there is none. A missing "first
  // frame" therefore fails the comparison with physics.
  auto at = [&](const std::string& s) { return std::find(g_steps.begin(), g_steps.end(), s) - g_steps.begin(); };
  EXPECT_LT(at("s ui pointer"), at("first frame"));
  EXPECT_LT(at("first frame"), at("s physics"));
}

TEST(FrameOrder, AnOverlayThatSwallowsThePressKeepsItFromTheUiAndTheGame) {
  test::LogCapture log;
  Engine engine;
  engine.AddSystem(std::make_unique<StepRecorder>("ui"));
  // Added after the UI recorder on purpose: the overlay step runs for all systems before the UI
  // step, so a later system can still keep the press from an earlier one.
  engine.AddSystem(std::make_unique<StepRecorder>("ad", true));
  SceneObject::Create("o")->AddComponent<StepBehaviour>();
  // Gets the behaviour's first frame over with, so that the press falls in an ordinary frame.
  engine.Step(0.02f);

  g_steps.clear();
  Input::FeedPress({100, 100});
  engine.Step(0.02f);
  EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "ui ui pointer"), 0) << "the UI step does not run under the overlay";
  EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "frame saw the press"), 0);
  // OnFrame comes before the task destroys the object at the end of this frame, so it is still
  // counted once.
  EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "frame"), 1) << "the game itself goes on";
}

TEST(FrameOrder, WithoutAnOverlayThePressReachesTheUiAndTheGame) {
  test::LogCapture log;
  Engine engine;
  engine.AddSystem(std::make_unique<StepRecorder>("ui"));
  engine.AddSystem(std::make_unique<StepRecorder>("plain overlay"));
  SceneObject::Create("o")->AddComponent<StepBehaviour>();
  engine.Step(0.02f);
  g_steps.clear();
  Input::FeedPress({100, 100});
  engine.Step(0.02f);
  EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "ui ui saw the press"), 1);
  EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "frame saw the press"), 1);
}

// What one run leaves behind, the next Engine starts without.
TEST(RunState, ANewEngineStartsFromWhatTheLastRunChanged) {
  // One capture spans both runs, so the missing error line further down is due to the new engine
  // and not to a new capture.
  test::LogCapture log;
  {
    // The inner block ends this engine before the next is made, while the static settings it
    // changed would otherwise stay.
    Engine engine;
    Screen::Set(2400, 1080, ScreenOrientation::LandscapeLeft);
    Screen::SetSafeArea({120, 0, 2280, 1080});
    Assets::SetRoot("/somewhere/else");
    Time::setTimeScale(0);
    engine.Step(0.5f);
    Input::FeedPress({10, 20});
    engine.Step(0.5f);
    Input::FeedMove({30, 40});  // fed, never applied
    Log::Error("from the first run");
  }
  Engine engine;
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  EXPECT_FALSE(Screen::landscape());
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 540, 960}));
  EXPECT_EQ(Assets::root(), "assets");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::time(), 0);
  EXPECT_FALSE(Log::Contains("from the first run"));
  // Nothing has been fed to this run, so any press or position seen after this step would be left
  // over from the last one.
  engine.Step(0.02f);
  EXPECT_FALSE(Input::pointerHeld()) << "the press of the last run is not held in this one";
  EXPECT_EQ(Input::pointerPosition(), Vector2(0, 0)) << "nor its queued move";
  Input::Feed({InputEvent::Kind::Down, {10, 10}});
  engine.Step(0.02f);
  // Window points count y from the top and the pointer position from the bottom: 960 - 10 = 950.
  // The last run's height of 1080 would give 1070.
  EXPECT_EQ(Input::pointerPosition(), Vector2(10, 950)) << "window points flip at this run's height, not the last one's";
}

}  // namespace
}  // namespace sp
