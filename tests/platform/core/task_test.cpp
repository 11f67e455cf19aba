/*
 * Checks when coroutine tasks resume and what ends them. The tests start Waiter's coroutines
 * through StartTask and advance the engine in steps of 0.02 seconds; after each wait the coroutine
 * notes the frame count, so the list shows both order and timing. Hiding or destroying the object
 * ends its tasks, while disabling the behaviour leaves them running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace sp {
namespace {

class Waiter : public Behaviour {
 public:
  // Child adds -1 in place of a frame count, which makes its step recognisable between the others.
  std::vector<long long> frames;  // frame counts at which steps happened
  // The coroutine keeps a copy of s but only the pointer to its Waiter, so the Waiter has to
  // outlive any resumption.
  Task WaitSeconds(double s) {
    co_await Seconds(s);
    frames.push_back(Time::frameCount());
  }
  Task WaitReal(double s) {
    co_await RealSeconds(s);
    frames.push_back(Time::frameCount());
  }
  Task TwoFrames() {
    co_await NextFrame();
    frames.push_back(Time::frameCount());
    co_await NextFrame();
    frames.push_back(Time::frameCount());
  }
  Task Child() {
    co_await NextFrame();
    frames.push_back(-1);
  }
  Task Parent() {
    co_await Child();
    frames.push_back(Time::frameCount());
  }
  Task EndOfFrames() {
    co_await EndOfFrame();
    frames.push_back(Time::frameCount());
    co_await EndOfFrame();
    frames.push_back(Time::frameCount());
  }
};

struct Tasks : ::testing::Test {
  // Declared before w because members are initialised in order and w's initialiser already creates
  // a scene object.
  Engine engine;
  Waiter* w{SceneObject::Create("w")->AddComponent<Waiter>()};
  void Run(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02f);
  }
};

TEST_F(Tasks, GameSecondsResumeOnTheFrameTheyPass) {
  w->StartTask(w->WaitSeconds(0.1));
  Run(10);
  ASSERT_EQ(w->frames.size(), 1u);
  // 0.1 seconds at 0.02 per step is 5 steps.
  EXPECT_EQ(w->frames[0], 5);
}

TEST_F(Tasks, GameSecondsStopWhileTheTimeScaleIsZero) {
  w->StartTask(w->WaitSeconds(0.1));
  w->StartTask(w->WaitReal(0.1));
  // Frames still count at scale zero. The real-time wait ends at frame 5, and the game-time wait
  // gets its 5 moving steps only after frame 10, ending at 15.
  Time::setTimeScale(0);
  Run(10);
  EXPECT_EQ(w->frames, (std::vector<long long>{5})) << "only the real-time wait passes";
  Time::setTimeScale(1);
  Run(5);
  EXPECT_EQ(w->frames, (std::vector<long long>{5, 15}));
}

TEST_F(Tasks, NextFrameAndNestedTasks) {
  w->StartTask(w->TwoFrames());
  w->StartTask(w->Parent());
  Run(3);
  // In frame 1 TwoFrames resumes first, then Child ends and Parent goes on in the same frame
  // without waiting for another.
  EXPECT_EQ(w->frames, (std::vector<long long>{1, -1, 1, 2}));
}

TEST_F(Tasks, EndOfFrameResumesOncePerFrame) {
  engine.Step(0.02f);
  w->StartTask(w->EndOfFrames());
  Run(2);
  // The second wait must not be met by the same frame end as the first, or this would read 2, 2.
  EXPECT_EQ(w->frames, (std::vector<long long>{2, 3}));
}

TEST_F(Tasks, HidingTheObjectEndsItsTasks) {
  TaskHandle h = w->StartTask(w->WaitSeconds(0.1));
  EXPECT_TRUE(h.running());
  w->sceneObject().SetActive(false);
  EXPECT_FALSE(h.running());
  w->sceneObject().SetActive(true);
  // Ten steps are twice what the wait needed, so a task that came back with the object would show
  // up here.
  Run(10);
  EXPECT_TRUE(w->frames.empty());
}

TEST_F(Tasks, DisablingTheBehaviourKeepsItsTasks) {
  // Two steps cover the 0.04 seconds; the third leaves room for rounding.
  w->StartTask(w->WaitSeconds(0.04));
  w->setEnabled(false);
  Run(3);
  EXPECT_EQ(w->frames.size(), 1u);
}

TEST_F(Tasks, DestroyingTheObjectEndsItsTasks) {
  TaskHandle h = w->StartTask(w->TwoFrames());
  // Destruction is deferred to a step, so w must not be used after Run; the handle can still be
  // asked.
  SceneObject::Destroy(&w->sceneObject());
  Run(3);
  EXPECT_FALSE(h.running());
}

TEST_F(Tasks, ATaskThatHidesItsOwnObjectEndsCleanly) {
  class SelfHider : public Behaviour {
   public:
    bool after{false};
    Task Run() {
      co_await NextFrame();
      // The task is ended while its own code is still executing. It runs on to the next co_await
      // and is not resumed from there.
      sceneObject().SetActive(false);
      co_await NextFrame();
      after = true;
    }
  };
  auto* s = SceneObject::Create("s")->AddComponent<SelfHider>();
  s->StartTask(s->Run());
  Run(4);
  EXPECT_FALSE(s->after);
}

}  // namespace
}  // namespace sp
