/*
 * Tests that scene JSON written to a temporary folder becomes live objects with their fields and
 * references set, and that broken JSON gives no scene but a log line naming the place. The fixture
 * points Assets at the folder and adds a SceneManager to an engine; a test writes files, loads
 * them by name and looks objects up by path. The component Probe carries the fields under test,
 * and its static counter tells how many components really came to life, so zero after a failed
 * load means nothing ran. Later tests clone objects, attach components to model nodes and instance
 * shared files with overrides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/gltf_test_model.h"
#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/render_components.h"
#include "platform/scene/assets.h"
#include "platform/scene/binding.h"
#include "platform/scene/clone.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"

namespace sp {
namespace {

// A plain record rather than a component. It lets a scene file nest described fields inside a
// list, so an error has to carry a path such as m_tints[0].colour.
struct Tint {
  Color color{1, 1, 1, 1};
  float weight{0};
  static void DescribeFields(Fields<Tint>& f) { f.Field("color", &Tint::color).Field("weight", &Tint::weight); }
};

// Has one field of each kind the tests load: numbers, text, a vector, a reference to an object, a
// reference to a component, a list of records and a list of bindings. The strings given to Field
// are the keys used in the JSON, so renaming one breaks the scene texts below.
class Probe : public Behaviour {
 public:
  int m_count{0};
  float m_speed{1};
  std::string m_label;
  Vector3 m_offset{0};
  Ref<SceneObject> m_target;
  Ref<Probe> m_peer;
  std::vector<Tint> m_tints;
  std::vector<Binding> m_onPoke;
  // Shared by the whole process, so SetUp sets it back to zero before each test. It counts
  // OnCreated calls, not constructed Probes.
  static int created;
  static void DescribeFields(Fields<Probe>& f) {
    f.Field("m_count", &Probe::m_count).Field("m_speed", &Probe::m_speed).Field("m_label", &Probe::m_label);
    f.Field("m_offset", &Probe::m_offset).Field("m_target", &Probe::m_target).Field("m_peer", &Probe::m_peer);
    f.Field("m_tints", &Probe::m_tints).Field("m_onPoke", &Probe::m_onPoke);
    // Bindings in scene files reach the method under this name, as "Probe.Add".
    f.Method("Add", &Probe::Add);
  }
  // Adds instead of assigning, so a count shows how often a binding ran: with the argument 3, one
  // call gives 3 and two would give 6.
  void Add(int n) { m_count += n; }
 protected:
  // Does not run for a component on an inactive object until that object is activated. The tests
  // of inactive templates build on this.
  void OnCreated() override { ++created; }
};
int Probe::created = 0;

// Members are built in the order of declaration and destroyed in reverse, so the engine and the
// manager inside it go before the temporary folder and the log capture do.
class SceneFiles : public ::testing::Test {
  test::LogCapture m_log{};
 protected:
  void SetUp() override {
    // The fixture is made anew for each test, but the registry is one instance for the process.
    // The static flag outlives the fixture and keeps Probe from being registered twice.
    static bool registered = false;
    if (!registered) ComponentRegistry::instance().Register<Probe>("Probe");
    // Stands outside the guard and so runs before each test; it has to accept repeated calls.
    RegisterRenderComponents();
    registered = true;
    std::filesystem::create_directories(dir + "/scenes");
    // Scene names and model files are looked up below this root, which is why Write puts its files
    // in dir/scenes and the model lies directly in dir.
    Assets::SetRoot(dir);
    test::WriteTestGltf(dir + "/quad.gltf");  // nodes Model/Hips/Top and Model/Quad
    // Comes after the preparations, so a later search of the log sees what the test itself caused.
    Log::ClearLines();
    Probe::created = 0;
  }
  // The name may hold a folder: "parts/panel" becomes scenes/parts/panel.json, and the folder is
  // made on the way. Writing a name again replaces the old content.
  void Write(const std::string& name, const std::string& json) {
    const std::filesystem::path file = dir + "/scenes/" + name + ".json";
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is on disk before a
    // load reads it.
    std::ofstream(file) << json;
  }

  test::TempDir m_tmp{};
  std::string dir{m_tmp.path()};
  Engine engine;
  // Declared after the engine because its initializer uses it. The engine owns the manager; this
  // is a plain reference that holds as long as the engine keeps the system.
  SceneManager& scenes = *engine.AddSystem(std::make_unique<SceneManager>());
};

// A points at B/C, which stands later in the file, so references cannot be settled while objects
// are still being read. The same path "B/C" fills m_target with the object and m_peer with the
// Probe on it: the type of the field decides.
TEST_F(SceneFiles, BuildsObjectsFieldsAndReferences) {
  Write("Good", R"({"objects": [
    {"name": "A", "position": [1, 2, 3], "layer": 3,
     "components": [{"type": "Probe", "m_count": 4, "m_speed": 2.5, "m_label": "hi", "m_offset": [0, 1, 0],
                     "m_target": "B/C", "m_peer": "B/C", "m_tints": [{"color": "#FF0000", "weight": 0.5}]}]},
    {"name": "B", "children": [{"name": "C", "active": false, "components": [{"type": "Probe"}]}]}
  ]})");
  Scene* s = scenes.LoadNow("Good");
  ASSERT_NE(s, nullptr);
  Probe* p = s->Find("A")->GetComponent<Probe>();
  EXPECT_EQ(p->m_count, 4);
  EXPECT_FLOAT_EQ(p->m_speed, 2.5f);
  EXPECT_EQ(p->m_label, "hi");
  EXPECT_EQ(p->m_target.get(), s->Find("B/C"));
  EXPECT_EQ(p->m_peer.get(), s->Find("B/C")->GetComponent<Probe>());
  ASSERT_EQ(p->m_tints.size(), 1u);
  // "#FF0000" gives red 1 and green 0. A Tint starts out white, so the green 0 shows that the
  // colour was read and not left at its default.
  EXPECT_FLOAT_EQ(p->m_tints[0].color.r, 1);
  EXPECT_FLOAT_EQ(p->m_tints[0].color.g, 0);
  EXPECT_EQ(s->Find("A")->layer(), 3);
  EXPECT_FLOAT_EQ(s->Find("A")->transform().position().z, 3);
  // The file holds two Probes. The one on C exists and can be referenced, as the m_peer check
  // shows, but its OnCreated has not run.
  EXPECT_EQ(Probe::created, 1) << "the inactive template is not created";
  EXPECT_TRUE(Log::Contains("Scene \"Good\" loaded"));
}

// One broken scene file with the text its load has to log. The pointers refer to string literals,
// so a case can be copied freely.
struct BadCase {
  const char* what;
  const char* json;
  const char* message;  // the error must name the file, the object path and this
};

// Joins the fixture to the table of cases, so each case gets its own folder, engine and cleared
// log.
class BadSceneFiles : public SceneFiles, public ::testing::WithParamInterface<BadCase> {};

// A failed load has to show itself in three ways: a null result, a log line with file and place,
// and no scene left under the name.
TEST_P(BadSceneFiles, FailWithFileObjectAndField) {
  const BadCase c = GetParam();
  Write("Bad", c.json);
  EXPECT_EQ(scenes.LoadNow("Bad"), nullptr);
  EXPECT_TRUE(Log::Contains("Bad.json")) << c.what;
  EXPECT_TRUE(Log::Contains(c.message)) << c.what;
  // In the dangling reference case the Probe itself is well formed and the fault shows up only
  // when its path is resolved. The count stays 0 only if creation waits until the whole file has
  // been checked.
  EXPECT_EQ(Probe::created, 0) << "nothing of a failed scene runs";
  EXPECT_EQ(scenes.GetSceneByName("Bad"), nullptr);
}

// The messages are fragments of the log text and pin down how a place is written. Nested objects
// join with a slash, so B below A is "A/B"; list entries carry their index, as in nodes[0]; a
// component on a model node is named by object and node path together, as in "P/Model/Hips/Top".
// The model cases use the node names of quad.gltf, so changing that test model means changing them
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFiles,
    ::testing::Values(
        BadCase{"unknown type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                "object \"A/B\": unknown component type \"Nope\""},
        BadCase{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_nope": 1}]}]})",
                "object \"A\", component Probe, field \"m_nope\": unknown field"},
        BadCase{"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_count": "four"}]}]})",
                "field \"m_count\": expected an integer"},
        BadCase{"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_target": "Gone"}]}]})",
                "field \"m_target\": the reference \"Gone\" resolves to nothing"},
        BadCase{"reference without the component", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_peer": "B"}]}, {"name": "B"}]})",
                "field \"m_peer\": the object \"B\" has no component"},
        BadCase{"nested record field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_tints": [{"colour": "#FFF"}]}]}]})",
                "field \"m_tints[0].colour\": unknown field"},
        BadCase{"node path that is not there",
                R"({"objects": [{"name": "P", "components": [{"type": "ModelInstance", "m_model": "quad.gltf"}],
                                 "nodes": [{"path": "Model/Body", "components": [{"type": "Probe"}]}]}]})",
                "object \"P\", field \"nodes[0]\": the model has no node \"Model/Body\" below this object"},
        BadCase{"node entry without a path", R"({"objects": [{"name": "P", "nodes": [{"components": []}]}]})",
                "object \"P\", field \"nodes[0]\": expected {\"path\": \"Node/Path\", \"components\": [...]}"},
        BadCase{"field of a node's component",
                R"({"objects": [{"name": "P", "components": [{"type": "ModelInstance", "m_model": "quad.gltf"}],
                                 "nodes": [{"path": "Model/Hips/Top", "components": [{"type": "Probe", "m_nope": 1}]}]}]})",
                "object \"P/Model/Hips/Top\", component Probe, field \"m_nope\": unknown field"},
        BadCase{"unknown object key", R"({"objects": [{"name": "A", "visible": true}]})", "field \"visible\": unknown object key"},
        BadCase{"not JSON", R"({"objects": [)", "not valid JSON"}));

// Follows one load through its whole life: held back, activated, then unloaded.
TEST_F(SceneFiles, AsyncLoadHoldsAtNinetyUntilActivationIsAllowed) {
  Write("Later", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
  // With deterministic time a load gets through its work within a step instead of depending on
  // worker threads, so a fixed number of steps is enough here.
  Time::setDeterministic(true);
  auto op = scenes.LoadSceneAsync("Later");
  // Has to come before the first step, which would otherwise finish the load and create the scene.
  op->setAllowSceneActivation(false);
  int loadedEvents = 0;
  // The address of the fixture serves as the key for Remove below. The handler refers to a local
  // counter, so it must be removed before the test returns.
  scenes.sceneLoaded.Add(this, [&](Scene&, LoadSceneMode) { ++loadedEvents; });
  engine.Step(0.02f);
  engine.Step(0.02f);
  // Loading fills the bar up to 0.9 and activation is the rest. The second step shows that the
  // load stays there and does not creep on.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(Probe::created, 0);
  op->setAllowSceneActivation(true);
  engine.Step(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(Probe::created, 1);
  EXPECT_EQ(loadedEvents, 1);
  scenes.sceneLoaded.Remove(this);

  Scene* s = scenes.GetSceneByName("Later");
  Ref<Scene> ref(s);
  scenes.UnloadSceneAsync(s);
  // Unloading is put off to the next step, so the scene is still there right after the call. After
  // the step the Ref reads as empty, while the raw pointer s must no longer be used.
  EXPECT_TRUE(ref);
  engine.Step(0.02f);
  EXPECT_FALSE(ref) << "an unloaded scene reads as missing";
  EXPECT_TRUE(Log::Contains("Scene \"Later\" unloaded"));
}

// The template is inactive and its reference is written as a path from the scene root,
// "Tpl/Child". The copy has to end up with a pointer to its own child of the same name.
TEST_F(SceneFiles, CloneCopiesFieldsAndPointsInsideTheCopy) {
  Write("T", R"({"objects": [{"name": "Tpl", "active": false,
      "components": [{"type": "Probe", "m_count": 9, "m_target": "Tpl/Child"}], "children": [{"name": "Child"}]}]})");
  Scene* s = scenes.LoadNow("T");
  ASSERT_NE(s, nullptr);
  SceneObject* tpl = s->Find("Tpl");
  SceneObject* copy = Clone(*tpl);
  // Brings the copy's Probe to life. The template stays inactive, which is why the count at the
  // end is 1 and not 2.
  copy->SetActive(true);
  Probe* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->m_count, 9);
  // Searches below the copy, so the template's Child cannot be found by mistake. The condition
  // keeps a missing child from being dereferenced and makes the check compare with null instead.
  EXPECT_EQ(p->m_target.get(), copy->transform().Find("Child") ? &copy->transform().Find("Child")->sceneObject() : nullptr);
  EXPECT_NE(p->m_target.get(), s->Find("Tpl/Child"));
  EXPECT_EQ(Probe::created, 1);
}

// The nodes come from the model file, so they have to exist before the components are attached and
// the references resolved. An entry's path starts below its object ("Model/Hips/Top"), while a
// reference starts at the scene root ("Player/Model/Hips/Top").
TEST_F(SceneFiles, ModelNodesTakeComponentsWithTheirFieldsAndClonesKeepThem) {
  Write("Nodes", R"({"objects": [{"name": "Player",
    "components": [{"type": "ModelInstance", "m_model": "quad.gltf"}],
    "nodes": [{"path": "Model/Hips/Top", "components": [{"type": "Probe", "m_count": 2, "m_target": "Player"}]},
              {"path": "Model/Quad", "components": [{"type": "Probe", "m_peer": "Player/Model/Hips/Top"}]}]}]})");
  Scene* s = scenes.LoadNow("Nodes");
  ASSERT_NE(s, nullptr);
  Probe* top = s->Find("Player/Model/Hips/Top")->GetComponent<Probe>();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->m_count, 2);
  EXPECT_EQ(top->m_target.get(), s->Find("Player"));
  EXPECT_EQ(s->Find("Player/Model/Quad")->GetComponent<Probe>()->m_peer.get(), top);
  EXPECT_EQ(Probe::created, 2);

  // Both references lie inside the cloned tree: one names its root, the other a sibling node. In
  // the copy they must lead to the copy and to its own node, and the Probes must come along
  // although the model file knows nothing of them.
  SceneObject* copy = Clone(*s->Find("Player"));
  Probe* copiedTop = copy->transform().Find("Model/Hips/Top")->sceneObject().GetComponent<Probe>();
  ASSERT_NE(copiedTop, nullptr);
  EXPECT_EQ(copiedTop->m_count, 2);
  EXPECT_EQ(copiedTop->m_target.get(), copy);
  EXPECT_EQ(copy->transform().Find("Model/Quad")->sceneObject().GetComponent<Probe>()->m_peer.get(), copiedTop);
}

// Sets two cases apart: a wrong path in a model that loaded is an error and fails the scene, as in
// the table above, while a model that did not load just loses its node entries.
TEST_F(SceneFiles, NodesOfAModelThatDidNotLoadAreLeftOutAndTheSceneStillLoads) {
  Write("Missing", R"({"objects": [{"name": "Player",
    "components": [{"type": "ModelInstance", "m_model": "gone.gltf"}],
    "nodes": [{"path": "Model/Body", "components": [{"type": "Probe"}]}]},
    {"name": "Other", "components": [{"type": "Probe"}]}]})");
  Scene* s = scenes.LoadNow("Missing");
  ASSERT_NE(s, nullptr) << "a missing model shows its placeholder, it does not fail the scene";
  EXPECT_TRUE(Log::Contains("gone.gltf"));
  EXPECT_TRUE(Log::Contains("no node \"Model/Body\" because the model did not load"));
  // The one Probe is that of Other; the entry for Model/Body made none.
  EXPECT_EQ(Probe::created, 1);
}

// A shared panel: its own paths start at "Panel"; "Peer" is whatever the host has there.
constexpr const char* kPanel = R"({"objects": [{"name": "Panel",
    "components": [{"type": "Probe", "m_count": 1, "m_target": "Panel/Star", "m_peer": "Peer",
                    "m_onPoke": [{"target": "Panel/Star", "call": "Probe.Add", "arg": 3}]}],
    "children": [{"name": "Star", "components": [{"type": "Probe", "m_label": "star"}]}]}]})";

// Gives null both when the path leads nowhere and when the object has no Probe. Inactive objects
// are found as well, which the override test needs for its inactive copy.
Probe* ProbeAt(Scene* s, const std::string& path) {
  SceneObject* o = s->Find(path);
  return o ? o->GetComponent<Probe>() : nullptr;
}

// "Panel/Star" in the shared file becomes "Menu/Left/Star" in the first copy and "Menu/Panel/Star"
// in the second, whose entry gives no name and so keeps that of the shared root. "Peer" does not
// start with "Panel" and is looked up in the host.
TEST_F(SceneFiles, InstancesPointTheirOwnPathsIntoEachCopyAndOtherPathsAtTheHost) {
  Write("parts/panel", kPanel);
  Write("Host", R"({"objects": [
    {"name": "Peer", "components": [{"type": "Probe"}]},
    {"name": "Menu", "children": [{"instance": "parts/panel.json", "name": "Left"}, {"instance": "parts/panel.json"}]}
  ]})");
  Scene* s = scenes.LoadNow("Host");
  ASSERT_NE(s, nullptr);
  for (const std::string copy : {"Menu/Left", "Menu/Panel"}) {
    Probe* root = ProbeAt(s, copy);
    ASSERT_NE(root, nullptr) << copy;
    EXPECT_EQ(root->m_count, 1);
    EXPECT_EQ(root->m_target.get(), s->Find(copy + "/Star")) << copy;
    EXPECT_EQ(root->m_peer.get(), ProbeAt(s, "Peer")) << copy;
    ASSERT_EQ(root->m_onPoke.size(), 1u);
    // Runs Probe.Add with 3 on a star whose count starts at 0. If both copies shared one star, the
    // check would fail for one of them.
    Invoke(root->m_onPoke);
    EXPECT_EQ(ProbeAt(s, copy + "/Star")->m_count, 3) << "the binding calls the copy's own star";
  }
  // Peer makes one, and each of the two copies adds its root and its star: 1 + 2 * 2 = 5.
  EXPECT_EQ(Probe::created, 5);
}

// An override is keyed by the path below the instance root, with "" for the root itself, then by
// component type and field. References among its values are read as paths of the file that holds
// the override.
TEST_F(SceneFiles, OverridesSetFieldsInTheHostsTermsAndTheEntryReplacesTheRootsSettings) {
  Write("parts/panel", kPanel);
  // The host has a "Panel" of its own: an override's "Panel" is that one, not the copy.
  Write("Host", R"({"objects": [
    {"name": "Peer", "components": [{"type": "Probe"}]},
    {"name": "Panel"},
    {"instance": "parts/panel.json", "name": "Copy", "active": false, "position": [1, 2, 3],
     "override": {"": {"Probe": {"m_count": 5, "m_peer": "Panel/Star", "m_target": "Panel"}},
                  "Star": {"Probe": {"m_label": "moved", "enabled": false}}}}
  ]})");
  Scene* s = scenes.LoadNow("Host");
  // The shared file does have a "Panel/Star", but the host's own Panel has no children, so the
  // path fails where the override was written.
  ASSERT_EQ(s, nullptr) << "\"Panel/Star\" in the host's terms is not there";
  EXPECT_TRUE(Log::Contains("the reference \"Panel/Star\" resolves to nothing"));

  // Replaces the same file, now without the m_peer override. The second load has to read the new
  // text and must not be hindered by the failed one.
  Write("Host", R"({"objects": [
    {"name": "Peer", "components": [{"type": "Probe"}]},
    {"name": "Panel"},
    {"instance": "parts/panel.json", "name": "Copy", "active": false, "position": [1, 2, 3],
     "override": {"": {"Probe": {"m_count": 5, "m_target": "Panel"}},
                  "Star": {"Probe": {"m_label": "moved", "enabled": false}}}}
  ]})");
  s = scenes.LoadNow("Host");
  ASSERT_NE(s, nullptr);
  Probe* root = ProbeAt(s, "Copy");
  EXPECT_EQ(root->m_count, 5);
  // In the shared file "Panel" would mean the copy's root; in the override it means the host's
  // empty object of that name.
  EXPECT_EQ(root->m_target.get(), s->Find("Panel"));
  EXPECT_EQ(root->m_peer.get(), ProbeAt(s, "Peer")) << "fields not overridden keep the shared file's values";
  Probe* star = ProbeAt(s, "Copy/Star");
  EXPECT_EQ(star->m_label, "moved");
  // Probe does not describe "enabled" itself, yet it can be overridden like the fields it does
  // describe.
  EXPECT_FALSE(star->enabled());
  EXPECT_FALSE(s->Find("Copy")->activeSelf());
  EXPECT_FLOAT_EQ(s->Find("Copy")->transform().localPosition().y, 2);
}

// The panel's "Panel/Star" first becomes "Row/Left/Star" in the row and then "Shelf/Top/Left/Star"
// in the scene. Remapping in the other order would not recognise the inner names.
TEST_F(SceneFiles, NestedInstancesRemapInnermostFirstAndTheOutermostOverrideWins) {
  Write("parts/panel", kPanel);
  // A row of two panels; its own paths start at "Row".
  Write("parts/row", R"({"objects": [{"name": "Row", "components": [{"type": "Probe", "m_target": "Row/Right/Star"}],
    "children": [
      {"instance": "parts/panel.json", "name": "Left", "override": {"": {"Probe": {"m_count": 2, "m_label": "row"}}}},
      {"instance": "parts/panel.json", "name": "Right", "override": {"Star": {"Probe": {"m_target": "Row/Left"}}}}]}]})");
  Write("Host", R"({"objects": [
    {"name": "Peer", "components": [{"type": "Probe"}]},
    {"name": "Shelf", "children": [{"instance": "parts/row.json", "name": "Top",
      "override": {"Left": {"Probe": {"m_count": 9}}, "Right/Star": {"Probe": {"m_count": 7}}}}]}
  ]})");
  Scene* s = scenes.LoadNow("Host");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ProbeAt(s, "Shelf/Top")->m_target.get(), s->Find("Shelf/Top/Right/Star"));
  EXPECT_EQ(ProbeAt(s, "Shelf/Top/Left")->m_target.get(), s->Find("Shelf/Top/Left/Star"));
  EXPECT_EQ(ProbeAt(s, "Shelf/Top/Left")->m_peer.get(), ProbeAt(s, "Peer")) << "a path of neither file is the scene's";
  // Three files set this field: the panel to 1, the row to 2 and the scene to 9.
  EXPECT_EQ(ProbeAt(s, "Shelf/Top/Left")->m_count, 9) << "the scene's override beats the row's";
  // The scene overrides another field of the same Probe, so overrides are merged field by field
  // and the row's label survives.
  EXPECT_EQ(ProbeAt(s, "Shelf/Top/Left")->m_label, "row");
  EXPECT_EQ(ProbeAt(s, "Shelf/Top/Right/Star")->m_target.get(), s->Find("Shelf/Top/Left")) << "the row's override, in the row's terms";
  // The row and the scene both override this star, each a different field, and both values arrive.
  EXPECT_EQ(ProbeAt(s, "Shelf/Top/Right/Star")->m_count, 7);
}

// The host names no asset itself. A search that did not follow instances would find nothing to
// fetch ahead.
TEST_F(SceneFiles, BackgroundLoadsFetchTheAssetsOfInstancedTrees) {
  Write("parts/model", R"({"objects": [{"name": "Model", "components": [{"type": "ModelInstance", "m_model": "quad.gltf"}]}]})");
  Write("Host", R"({"objects": [{"name": "A", "children": [{"instance": "parts/model.json"}]}]})");
  std::string error;
  auto doc = SceneFile::Read(SceneManager::ScenePath("Host"), &error);
  ASSERT_TRUE(doc) << error;
  // Reading and discovering build no scene; the single entry is quad.gltf from the shared file.
  EXPECT_EQ(SceneFile::Discover(*doc, SceneManager::ScenePath("Host")).size(), 1u);

  Time::setDeterministic(true);
  auto op = scenes.LoadSceneAsync("Host");
  engine.Step(0.02f);
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  // The first Model is the root of the shared file, the second the node inside quad.gltf.
  EXPECT_NE(scenes.GetSceneByName("Host")->Find("A/Model/Model/Quad"), nullptr);
}

// Like BadCase, but with further files to write and with the host given as a single entry of its
// object list.
struct BadInstanceCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> shared;  // files under scenes/, without ".json"
  const char* host;                                         // the "objects" of Bad.json
  const char* message;                                      // the one error, with the file, the object path and the field
};

class BadInstances : public SceneFiles, public ::testing::WithParamInterface<BadInstanceCase> {};

TEST_P(BadInstances, FailTheLoadNamingTheFileTheEntryAndTheField) {
  const BadInstanceCase& c = GetParam();
  // Written for every case, since many of them instance it; the others ignore it.
  Write("parts/panel", kPanel);
  for (auto& [name, json] : c.shared) Write(name, json);
  // Puts the entry behind an object Peer, because the panel refers to one. Without it the panel's
  // dangling reference would add a second error and spoil the count below.
  Write("Bad", std::string(R"({"objects": [{"name": "Peer", "components": [{"type": "Probe"}]}, )") + c.host + "]}");
  EXPECT_EQ(scenes.LoadNow("Bad"), nullptr) << c.what;
  EXPECT_EQ(scenes.GetSceneByName("Bad"), nullptr);
  EXPECT_EQ(Probe::created, 0) << "nothing of a failed scene runs";
  EXPECT_TRUE(Log::Contains(c.message)) << c.what;
  // One mistake must give one error, without others that merely follow from it.
  EXPECT_TRUE(Log::Contains("1 error(s)")) << c.what;
}

// The file named is the one that holds the mistake: Bad.json for a wrong override,
// parts/broken.json for a wrong field in the shared file. Object paths are still those of the
// final scene. A cycle is reported at the entry that closes it: Self is instanced once below Menu,
// and its child entry for the same file is refused as "Menu/Self/Self". The path with ".." leads
// to a file that exists and is refused for its form.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInstances,
    ::testing::Values(
        BadInstanceCase{"missing file", {}, R"({"instance": "parts/gone.json", "name": "G"})",
                        "Bad.json: object \"G\", field \"instance\": the shared file cannot be read: "},
        BadInstanceCase{"path outside the scenes", {}, R"({"instance": "../scenes/parts/panel.json", "name": "G"})",
                        "Bad.json: object \"G\", field \"instance\": the shared file cannot be read: \"../scenes/parts/panel.json\" is not a path inside assets/scenes/"},
        BadInstanceCase{"file that instances itself",
                        {{"parts/self", R"({"objects": [{"name": "Self", "children": [{"instance": "parts/self.json"}]}]})"}},
                        R"({"name": "Menu", "children": [{"instance": "parts/self.json"}]})",
                        "object \"Menu/Self/Self\", field \"instance\": \"parts/self.json\" instances itself (parts/self.json -> parts/self.json)"},
        BadInstanceCase{"cycle through another file",
                        {{"parts/a", R"({"objects": [{"name": "A", "children": [{"instance": "parts/b.json"}]}]})"},
                         {"parts/b", R"({"objects": [{"name": "B", "children": [{"instance": "parts/a.json"}]}]})"}},
                        R"({"instance": "parts/a.json"})",
                        "object \"A/B/A\", field \"instance\": \"parts/a.json\" instances itself (parts/a.json -> parts/b.json -> parts/a.json)"},
        BadInstanceCase{"override of an object that is not there", {},
                        R"({"instance": "parts/panel.json", "override": {"Moon": {"Probe": {"m_count": 1}}}})",
                        "Bad.json: object \"Panel\", field \"override[Moon]\": no object \"Moon\" below the instance root"},
        BadInstanceCase{"override of a component the object lacks", {},
                        R"({"instance": "parts/panel.json", "override": {"Star": {"Camera": {"m_near": 1}}}})",
                        "Bad.json: object \"Panel\", field \"override[Star].Camera\": the object \"Star\" has no Camera component"},
        BadInstanceCase{"override of a component the root lacks", {},
                        R"({"instance": "parts/panel.json", "override": {"": {"Camera": {"m_near": 1}}}})",
                        "Bad.json: object \"Panel\", field \"override[].Camera\": the instance root has no Camera component"},
        BadInstanceCase{"override of an unknown type", {},
                        R"({"instance": "parts/panel.json", "override": {"": {"Nope": {"m_count": 1}}}})",
                        "Bad.json: object \"Panel\", field \"override[].Nope\": unknown component type \"Nope\""},
        BadInstanceCase{"override of an unknown field", {},
                        R"({"instance": "parts/panel.json", "name": "P", "override": {"Star": {"Probe": {"m_nope": 1}}}})",
                        "Bad.json: object \"P\", field \"override[Star].Probe.m_nope\": unknown field"},
        BadInstanceCase{"override value of the wrong type", {},
                        R"({"instance": "parts/panel.json", "override": {"": {"Probe": {"m_count": "four"}}}})",
                        "Bad.json: object \"Panel\", field \"override[].Probe.m_count\": expected an integer"},
        BadInstanceCase{"components beside the instance", {},
                        R"({"instance": "parts/panel.json", "components": [{"type": "Probe"}]})",
                        "Bad.json: object \"Panel\", field \"components\": an instance takes only"},
        BadInstanceCase{"shared file with two roots",
                        {{"parts/two", R"({"objects": [{"name": "A"}, {"name": "B"}]})"}},
                        R"({"instance": "parts/two.json", "name": "T"})",
                        "object \"T\", field \"instance\": " },
        BadInstanceCase{"error inside the shared file",
                        {{"parts/broken", R"({"objects": [{"name": "Broken", "components": [{"type": "Probe", "m_nope": 1}]}]})"}},
                        R"({"name": "Menu", "children": [{"instance": "parts/broken.json"}]})",
                        "parts/broken.json: object \"Menu/Broken\", component Probe, field \"m_nope\": unknown field"}));

}  // namespace
}  // namespace sp
