// Scene bindings: a button's onClick (and an element's pointer down / up) calls an operation a
// behaviour declared with f.Method, with its argument, as written in the scene file.
#include "platform/scene/binding.h"
#include "platform/scene/clone.h"

#include <gtest/gtest.h>

#include "common/quiet_log_test.h"
#include "common/test_scenes.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_components.h"

namespace sp {
namespace {

// A derived behaviour reaches its base's operations under either type name.
class RecorderChild : public test::Recorder {
 public:
  // Records through the base's Count, so an argument of 4 appears in `calls` as "Count(8)" and
  // cannot be confused with a direct call to Count.
  void Twice(int n) { Count(n * 2); }
  static void DescribeFields(Fields<RecorderChild>& f) {
    // Brings in the operations that Recorder declares; without it "RecorderChild.Count" would have
    // nothing to resolve to, since this type declares just Twice itself.
    f.Inherit<test::Recorder>();
    f.Method("Twice", &RecorderChild::Twice);
  }
};

class Bindings : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    // Scene files name component types by string, so the types have to be registered before a test
    // loads its scene.
    RegisterUIComponents();
    test::Recorder::Register();
    ComponentRegistry::instance().Register<RecorderChild>("RecorderChild");
  }
  // A scene with a Recorder on "Target", a RecorderChild on "Child" and a Button bound by `binding`.
  Scene* LoadButton(const std::string& binding) {
    // `binding` is pasted between the brackets of onClick, so it may hold several bindings
    // separated by commas, or something that is not a binding at all, as the last bad case does.
    return scenes.Load("Bound", R"({"objects": [
      {"name": "Target", "components": [{"type": "Recorder"}]},
      {"name": "Child", "components": [{"type": "RecorderChild"}]},
      {"name": "Button", "components": [{"type": "Button", "onClick": [)" + binding + R"(]}]}]})");
  }
  Engine engine;
  test::TestScenes scenes;
};

// `call` and `text` differ on purpose: the first comes from the component that was called, the
// second from the button. For RecorderChild.Twice with 4 they are "Count(8)" and
// "RecorderChild.Twice(4)".
struct GoodCase {
  const char* binding;
  const char* target;
  const char* call;  // what the target recorded
  const char* text;  // how the binding lists itself
};

class GoodBindings : public Bindings, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(GoodBindings, CallTheOperationWithItsArgument) {
  const GoodCase c = GetParam();
  Scene* s = LoadButton(c.binding);
  ASSERT_NE(s, nullptr) << c.binding;
  auto* button = s->Find("Button")->GetComponent<Button>();
  // Stops the test before index 0 is read from an empty list.
  ASSERT_EQ(button->clickBindings().size(), 1u);
  EXPECT_EQ(button->clickBindings()[0].text, c.text);
  button->Click();
  // Compares the whole list, so a second call or a call to another operation fails as well. Asking
  // for test::Recorder also finds the RecorderChild on "Child", because it derives from it.
  EXPECT_EQ(s->Find(c.target)->GetComponent<test::Recorder>()->calls, std::vector<std::string>{c.call});
}

// Scale is given both 0.25 and 2, so a whole number in the JSON is accepted where a fraction is,
// and it is listed as 2. In the Say case the recorded call holds the bare quotes, while the
// button's text shows the argument as a quoted string with its escapes. The last three cases call
// one RecorderChild under its base's name and under its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodBindings,
    ::testing::Values(GoodCase{R"({"target": "Target", "call": "Recorder.Ping"})", "Target", "Ping()", "Recorder.Ping()"},
                      GoodCase{R"({"target": "Target", "call": "Recorder.Count", "arg": -3})", "Target", "Count(-3)", "Recorder.Count(-3)"},
                      GoodCase{R"({"target": "Target", "call": "Recorder.Scale", "arg": 0.25})", "Target", "Scale(0.25)", "Recorder.Scale(0.25)"},
                      GoodCase{R"({"target": "Target", "call": "Recorder.Scale", "arg": 2})", "Target", "Scale(2)", "Recorder.Scale(2)"},
                      GoodCase{R"({"target": "Target", "call": "Recorder.Toggle", "arg": false})", "Target", "Toggle(false)", "Recorder.Toggle(false)"},
                      GoodCase{R"({"target": "Target", "call": "Recorder.Say", "arg": "a \"b\""})", "Target", "Say(a \"b\")", R"(Recorder.Say("a \"b\""))"},
                      GoodCase{R"({"target": "Child", "call": "Recorder.Count", "arg": 1})", "Child", "Count(1)", "Recorder.Count(1)"},
                      GoodCase{R"({"target": "Child", "call": "RecorderChild.Count", "arg": 1})", "Child", "Count(1)", "RecorderChild.Count(1)"},
                      GoodCase{R"({"target": "Child", "call": "RecorderChild.Twice", "arg": 4})", "Child", "Count(8)", "RecorderChild.Twice(4)"}));

// `message` is just a piece of the logged text, so a case can leave out the part it does not care
// about.
struct BadCase {
  const char* binding;
  const char* message;  // after the file, object "Button", component Button and field "onClick[0]"
};

class BadBindings : public Bindings, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadBindings, FailTheLoadNamingFileObjectAndField) {
  const BadCase c = GetParam();
  EXPECT_EQ(LoadButton(c.binding), nullptr) << c.binding;
  // LoadButton is given one binding here, so the index in the field name is 0.
  const std::string where = "Bound.json: object \"Button\", component Button, field \"onClick[0]\": ";
  // On failure the first log line is printed to show what was reported instead. The empty check is
  // needed because front() on an empty container is undefined.
  EXPECT_TRUE(test::Logged({where, c.message})) << c.binding << "\n" << (Log::Lines().empty() ? "" : Log::Lines().front().text);
}

// Arguments are not converted: 1.5 is refused for an int instead of being rounded, 1 is not taken
// as true, and 7 does not become a string. An argument for Ping, which takes none, is an error
// too, and so is the misspelt key "args", which would otherwise go unnoticed. The last case puts a
// plain string where an object belongs.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindings,
    ::testing::Values(BadCase{R"({"target": "Nobody", "call": "Recorder.Ping"})", "the binding target \"Nobody\" resolves to nothing"},
                      BadCase{R"({"target": "Button", "call": "Recorder.Ping"})", "the binding target \"Button\" has no Recorder component"},
                      BadCase{R"({"target": "Target", "call": "Nope.Ping"})", "the call \"Nope.Ping\" names the unknown type \"Nope\""},
                      BadCase{R"({"target": "Target", "call": "Recorder.Pong"})", "Recorder has no operation \"Pong\""},
                      BadCase{R"({"target": "Target", "call": "Ping"})", "the call \"Ping\" is not written \"Type.Method\""},
                      BadCase{R"({"target": "Target", "call": "Recorder.Count", "arg": "three"})", "takes an int as \"arg\", not \"three\""},
                      BadCase{R"({"target": "Target", "call": "Recorder.Count", "arg": 1.5})", "takes an int as \"arg\", not 1.5"},
                      BadCase{R"({"target": "Target", "call": "Recorder.Count"})", "takes an int as \"arg\""},
                      BadCase{R"({"target": "Target", "call": "Recorder.Toggle", "arg": 1})", "takes true or false as \"arg\", not 1"},
                      BadCase{R"({"target": "Target", "call": "Recorder.Say", "arg": 7})", "takes a string as \"arg\", not 7"},
                      BadCase{R"({"target": "Target", "call": "Recorder.Ping", "arg": 1})", "takes no \"arg\", not 1"},
                      BadCase{R"({"target": "Target", "call": "Recorder.Ping", "args": 1})", "unknown binding key \"args\""},
                      BadCase{R"({"call": "Recorder.Ping"})", "the binding has no \"target\" path"},
                      BadCase{R"("Target/Recorder.Ping")", "expected a binding"}));

TEST_F(Bindings, AClonedItemsButtonCallsItsOwnCopyAndOutsideTargetsStay) {
  // The button has one target inside the cloned tree, its own ancestor "Item", and one outside it,
  // "Target". A clone has to redirect the first to the copy and leave the second alone.
  Scene* s = scenes.Load("List", R"({"objects": [
    {"name": "Target", "components": [{"type": "Recorder"}]},
    {"name": "Item", "active": false, "components": [{"type": "Recorder"}], "children": [
      {"name": "Buy", "components": [{"type": "Button", "onClick": [
        {"target": "Item", "call": "Recorder.Count", "arg": 1},
        {"target": "Target", "call": "Recorder.Say", "arg": "bought"}]}]}]}]})");
  ASSERT_NE(s, nullptr);
  SceneObject* item = s->Find("Item");
  SceneObject* a = Clone(*item);
  // With two copies the test can tell a binding that points at its own copy from one that points
  // at some other copy.
  SceneObject* b = Clone(*item);
  a->SetActive(true);
  b->SetActive(true);
  auto* buttonB = b->transform().Find("Buy")->sceneObject().GetComponent<Button>();
  ASSERT_EQ(buttonB->clickBindings().size(), 2u);
  EXPECT_EQ(buttonB->clickBindings()[0].text, "Recorder.Count(1)") << "the copy lists the same calls";
  buttonB->Click();
  EXPECT_EQ(b->GetComponent<test::Recorder>()->calls, std::vector<std::string>{"Count(1)"});
  // Just b's button was clicked, so a call recorded here would mean that the copies share a
  // target.
  EXPECT_TRUE(a->GetComponent<test::Recorder>()->calls.empty());
  EXPECT_TRUE(item->GetComponent<test::Recorder>()->calls.empty()) << "the template is not called";
  EXPECT_EQ(s->Find("Target")->GetComponent<test::Recorder>()->calls, std::vector<std::string>{"Say(bought)"});
}

TEST_F(Bindings, SceneBindingsRunBeforeCodeListenersAndAGoneTargetIsSkippedWithAWarning) {
  Scene* s = LoadButton(R"({"target": "Target", "call": "Recorder.Ping"}, {"target": "Child", "call": "Recorder.Ping"})");
  ASSERT_NE(s, nullptr);
  auto* button = s->Find("Button")->GetComponent<Button>();
  auto* target = s->Find("Target")->GetComponent<test::Recorder>();
  // The listener writes into the same list as the bound Recorder, so the order of the entries
  // shows the order of the calls. `this` is the owner the listener is added under.
  button->onClick.Add(this, [target] { target->calls.push_back("code"); });
  // Destroys the second binding's target at once, before the click; the first binding must still
  // run.
  SceneObject::DestroyNow(s->Find("Child"));
  button->Click();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping()", "code"}));
  EXPECT_TRUE(Log::Contains("The binding Recorder.Ping() was not called: its target is gone."));
}

}  // namespace
}  // namespace sp
