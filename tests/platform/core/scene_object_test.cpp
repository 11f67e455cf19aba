/*
 * Records the order in which a behaviour's handlers run as its object is created, shown, hidden,
 * stepped and destroyed. Recorder appends one entry per handler call to the shared list g_calls,
 * and the tests compare that list with the expected sequence. Creation, enabling and disabling
 * reach the handlers at once, while first-frame, frame and late-frame calls need Engine::Step. The
 * fixture empties the list before each test, so entries from an earlier one cannot leak in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace sp {
namespace {

std::vector<std::string> g_calls;

class Recorder : public Behaviour {
 public:
  // Read at the time of each call, so a derived class that sets it in its constructor has its own
  // name in the created entry too.
  std::string tag{"r"};
 protected:
  void OnCreated() override { g_calls.push_back(tag + ".created"); }
  void OnEnabled() override { g_calls.push_back(tag + ".enabled"); }
  void OnFirstFrame() override { g_calls.push_back(tag + ".first"); }
  void OnFrame() override { g_calls.push_back(tag + ".frame"); }
  void OnLateFrame() override { g_calls.push_back(tag + ".late"); }
  void OnDisabled() override { g_calls.push_back(tag + ".disabled"); }
  void OnDestroyed() override { g_calls.push_back(tag + ".destroyed"); }
};

class Lifecycle : public ::testing::Test {
 protected:
  // Runs after the engine member is constructed, so a test starts with an empty list whatever
  // happened before.
  void SetUp() override { g_calls.clear(); }
  Engine engine;
};

TEST_F(Lifecycle, RunsHandlersInTheDocumentedOrder) {
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Recorder>();
  engine.Step(0.02f);
  engine.Step(0.02f);
  // Only marks the object: it still gets the whole third step, frame and late, before disabled and
  // destroyed end the list. The pointer o must not be used after that step.
  SceneObject::Destroy(o);
  EXPECT_NE(o->GetComponent<Recorder>(), nullptr) << "Destroy waits for the end of the frame";
  engine.Step(0.02f);
  const std::vector<std::string> expected{"r.created", "r.enabled", "r.first", "r.frame", "r.late", "r.frame",
                                          "r.late", "r.frame", "r.late", "r.disabled", "r.destroyed"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(Lifecycle, HiddenObjectIsCreatedWhenFirstShown) {
  SceneObject* o = SceneObject::Create("o");
  // Hidden before the component is added, so even the created handler is held back until the
  // object is shown.
  o->SetActive(false);
  o->AddComponent<Recorder>();
  engine.Step(0.02f);
  EXPECT_TRUE(g_calls.empty());
  o->SetActive(true);
  engine.Step(0.02f);
  // No step runs between these two calls, so disabled and enabled come straight from SetActive.
  // Created and first do not repeat.
  o->SetActive(false);
  o->SetActive(true);
  const std::vector<std::string> expected{"r.created", "r.enabled", "r.first", "r.frame", "r.late", "r.disabled", "r.enabled"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoFrames) {
  SceneObject* o = SceneObject::Create("o");
  auto* r = o->AddComponent<Recorder>();
  // Created and enabled have already run inside AddComponent. Disabling before the first step also
  // holds back the first-frame handler.
  r->setEnabled(false);
  engine.Step(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.created", "r.enabled", "r.disabled"}));
}

TEST_F(Lifecycle, HidingTheParentDisablesTheChildren) {
  SceneObject* parent = SceneObject::Create("p");
  SceneObject* child = SceneObject::Create("c", &parent->transform());
  child->AddComponent<Recorder>();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched by the parent; only the combined state changes.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(g_calls.back(), "r.disabled");
}

TEST_F(Lifecycle, DestroyedObjectReadsAsMissing) {
  SceneObject* o = SceneObject::Create("o");
  SceneObject* child = SceneObject::Create("c", &o->transform());
  Ref<SceneObject> ref(o), childRef(child);
  Ref<Recorder> comp(child->AddComponent<Recorder>());
  // Takes effect without a step and takes the children along. From here on o and child dangle, so
  // the checks go through the Ref values, which read as false.
  SceneObject::DestroyNow(o);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(comp);
  EXPECT_EQ(g_calls.back(), "r.destroyed");
}

TEST_F(Lifecycle, ObjectMadeDuringAFrameStartsNextFrame) {
  struct Late : Recorder {
    Late() { tag = "late"; }
  };
  class Spawner : public Behaviour {
   protected:
    void OnFrame() override {
      // Without this guard each step would add another late object and the counts below would
      // grow.
      if (spawned) return;
      spawned = true;
      SceneObject::Create("late")->AddComponent<Late>();
    }
    bool spawned{false};
  };
  SceneObject::Create("s")->AddComponent<Spawner>();
  engine.Step(0.02f);
  // The new behaviour is created and enabled inside the running frame but gets no frame calls in
  // it. The second step adds first, frame and late, which makes 2 + 3 = 5 entries.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.created", "late.enabled"}));
  engine.Step(0.02f);
  EXPECT_EQ(g_calls.size(), 5u);
  EXPECT_EQ(g_calls[2], "late.first");
}

}  // namespace
}  // namespace sp
