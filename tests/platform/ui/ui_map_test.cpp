/*
 * Builds small screens out of UI elements, steps a frame and checks the list that UiMap::Build
 * makes of them: which elements appear, in what order, with what kind, text and rectangle, and
 * whether something lies over them. A table of cases covers when a text counts as readable, and
 * one test checks the JSON form from an entry filled in by hand. Elements must exist before the
 * Step, and the map is a snapshot, so it has to be built again after a change.
 */
#include "platform/ui/ui_map.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/ui/accessible_label.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace sp {
namespace {

// The helpers are public because the builders in the case table are plain functions outside the
// class and reach the fixture only through the reference they are given.
class UiMapTest : public test::UiFixture {
 public:
  using UiFixture::Box;  // for the case table
  // Returns the first entry with that exact path, or null. The pointer refers into `map` and dies
  // with it or when it is assigned again.
  const UiMapEntry* Find(const std::vector<UiMapEntry>& map, const std::string& path) {
    for (const auto& e : map)
      if (e.path == path) return &e;
    return nullptr;
  }
  // Returns the button, not its object; use sceneObject() to hang a label under it.
  Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size, SceneObject* parent = nullptr) {
    return Box(name, pos, size, Color(1, 1, 1, 1), parent)->sceneObject().AddComponent<Button>();
  }
  // A second canvas drawn above this one, as a full-screen ad or a system dialog is.
  SceneObject* Overlay(int sortingOrder) {
    // Created without a parent, so paths in it start with "Untitled/Overlay" and not with the
    // fixture's canvas.
    SceneObject* o = SceneObject::Create("Overlay");
    o->AddComponent<Canvas>()->setSortingOrder(sortingOrder);
    return o;
  }
  Text* Label(const std::string& name, Vector2 pos, Vector2 size, const std::string& text, SceneObject* parent = nullptr) {
    Text* t = Element(name, pos, size, parent)->AddComponent<Text>();
    t->setText(text);
    t->setRaycastTarget(false);  // as most labels are: the tap goes through to what is beneath
    return t;
  }
};

TEST_F(UiMapTest, AButtonIsOneEntryWithItsLabelAndItsRectInWindowPixelsFromTheTop) {
  Button* play = MakeButton("Play", {300, 800}, {400, 200});
  // Built without Label(), so the text keeps its default raycast setting and may take hits over
  // the button. It must still not count as covering the button.
  Text* label = Element("Label", {0, 0}, {400, 200}, &play->sceneObject())->AddComponent<Text>();
  label->setText("Play");
  Step();
  const auto map = UiMap::Build(false);
  ASSERT_EQ(map.size(), 2u) << "the button, then its label as a text";
  const UiMapEntry& e = map[0];
  EXPECT_EQ(e.path, "Untitled/Canvas/Play") << "objects made at run time live in the scene \"Untitled\"";
  EXPECT_EQ(e.kind, "button");
  EXPECT_TRUE(e.interactable);
  EXPECT_EQ(e.text, "Play");
  EXPECT_TRUE(e.calls.empty());
  // Canvas (300, 800)..(700, 1000) at half size, flipped: x 150, top 960 - 500.
  EXPECT_EQ(std::vector<int>(e.rect, e.rect + 4), (std::vector<int>{150, 460, 200, 100}));
  EXPECT_FALSE(e.covered);
  const UiMapEntry& t = map[1];
  EXPECT_EQ(t.path, "Untitled/Canvas/Play/Label");
  EXPECT_EQ(t.kind, "text");
  EXPECT_FALSE(t.interactable);
  EXPECT_EQ(t.text, "Play");
  // The label fills its button from corner to corner, so both report the same rectangle.
  EXPECT_EQ(std::vector<int>(t.rect, t.rect + 4), (std::vector<int>{150, 460, 200, 100}));
  EXPECT_FALSE(t.covered) << "its own button takes the tap through it";
}

TEST_F(UiMapTest, OnlyWhatTakesATapIsListedAndEachByItsKind) {
  Button* off = MakeButton("Off", {0, 0}, {100, 100});
  // A disabled button keeps its entry and its kind; only the interactable flag goes.
  off->setInteractable(false);
  Box("Backdrop", {0, 1200}, {1080, 200}, Color(0, 0, 0, 1));
  Box("Decor", {0, 1500}, {100, 100}, Color(0, 0, 0, 1))->setRaycastTarget(false);
  Box("Hidden", {200, 1500}, {100, 100}, Color(0, 0, 0, 1))->sceneObject().SetActive(false);
  // The canvas is 1080 units wide, so x 3000 is well past its right edge.
  Box("Offscreen", {3000, 1500}, {100, 100}, Color(0, 0, 0, 1));
  Element("Photo", {400, 1500}, {100, 100})->AddComponent<RawImage>();
  Element("Note", {600, 1500}, {300, 100})->AddComponent<Text>()->setText("Hi");
  Image* view = Box("Strip", {0, 300}, {1080, 300}, Color(1, 1, 1, 1));
  // The object has an Image too, but it must get a single entry, of the kind of its control.
  view->sceneObject().AddComponent<ScrollRect>();
  // This child gets no entry of its own: the expected list ends with the strip that holds it.
  Box("Tile", {0, 0}, {300, 300}, Color(1, 0, 0, 1), &view->sceneObject());
  Step();
  const auto map = UiMap::Build(false);
  std::vector<std::string> listed;
  // Path, kind and flag go into one string, so a single comparison checks them together with the
  // order and with the absence of anything else.
  for (const auto& e : map) listed.push_back(e.path + ":" + e.kind + (e.interactable ? "+" : "-"));
  EXPECT_EQ(listed, (std::vector<std::string>{"Untitled/Canvas/Off:button-", "Untitled/Canvas/Backdrop:image-", "Untitled/Canvas/Photo:raw image-",
                                              "Untitled/Canvas/Note:text-", "Untitled/Canvas/Strip:scroll view+"}));
  EXPECT_EQ(Find(map, "Untitled/Canvas/Note")->text, "Hi");
}

// Which texts a person can read, and whether something that takes taps lies over them. Every case
// names its text "T".
struct TextCase {
  // Also becomes part of the test's name once other characters are turned into underscores, so it
  // must stay unique after that.
  const char* name;
  // A plain function pointer, so a case can't capture anything; all it needs comes through `t`.
  void (*build)(UiMapTest& t);
  int listed;  // text entries for T
  // Compared only when a text is listed; for cases with 0 entries it has no effect.
  bool covered;
};

// Within one canvas, elements are drawn in the order they are created, so the order of calls in a
// builder decides what lies on top.
const TextCase kTextCases[] = {
    {"plain", [](UiMapTest& t) { t.Label("T", {100, 100}, {400, 100}, "Sale!"); }, 1, false},
    {"on a backdrop that takes taps",
     [](UiMapTest& t) {
       t.Box("Backdrop", {0, 0}, {1080, 1920}, Color(0, 0, 0, 1));
       t.Label("T", {100, 100}, {400, 100}, "Sale!");
     },
     1, false},
    {"under an image drawn later",
     [](UiMapTest& t) {
       t.Label("T", {100, 100}, {400, 100}, "Sale!");
       // Spans 0..600 by 0..300 and so contains the whole of T at 100..500 by 100..200.
       t.Box("Sticker", {0, 0}, {600, 300}, Color(1, 0, 0, 1));
     },
     1, true},
    {"under a decoration that takes no taps",
     [](UiMapTest& t) {
       t.Label("T", {100, 100}, {400, 100}, "Sale!");
       t.Box("Glow", {0, 0}, {600, 300}, Color(1, 1, 0, 0.3f))->setRaycastTarget(false);
     },
     1, false},
    {"under a full-screen overlay",
     [](UiMapTest& t) {
       t.Label("T", {100, 100}, {400, 100}, "Sale!");
       // The higher sorting order puts this canvas above the fixture's, whatever the order of
       // creation.
       t.Box("Dim", {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f), t.Overlay(1000));
     },
     1, true},
    {"in an overlay",
     [](UiMapTest& t) {
       SceneObject* overlay = t.Overlay(1000);
       t.Box("Dim", {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f), overlay);
       // T follows Dim in the same canvas, so it is drawn over the dimming and stays uncovered.
       t.Label("T", {100, 100}, {400, 100}, "Reward in 3 s", overlay);
     },
     1, false},
    {"a button's label",
     [](UiMapTest& t) { t.Label("T", {0, 0}, {400, 200}, "Play", &t.MakeButton("Play", {300, 800}, {400, 200})->sceneObject()); }, 1, false},
    {"taking hits itself, listed once", [](UiMapTest& t) { t.Label("T", {100, 100}, {400, 100}, "Sale!")->setRaycastTarget(true); }, 1, false},
    {"hidden", [](UiMapTest& t) { t.Label("T", {100, 100}, {400, 100}, "Sale!")->sceneObject().SetActive(false); }, 0, false},
    {"switched off", [](UiMapTest& t) { t.Label("T", {100, 100}, {400, 100}, "Sale!")->setEnabled(false); }, 0, false},
    {"on a switched-off canvas",
     [](UiMapTest& t) {
       SceneObject* overlay = t.Overlay(1000);
       t.Label("T", {100, 100}, {400, 100}, "Sale!", overlay);
       // Only the Canvas component is switched off; the object and the text stay active, which
       // makes this a different path from the hidden case.
       overlay->GetComponent<Canvas>()->setEnabled(false);
     },
     0, false},
    {"empty", [](UiMapTest& t) { t.Label("T", {100, 100}, {400, 100}, ""); }, 0, false},
    {"only spaces", [](UiMapTest& t) { t.Label("T", {100, 100}, {400, 100}, "  \n "); }, 0, false},
    {"transparent", [](UiMapTest& t) { t.Label("T", {100, 100}, {400, 100}, "Sale!")->setColor(Color(1, 1, 1, 0)); }, 0, false},
    {"faded out by its tint", [](UiMapTest& t) { t.Label("T", {100, 100}, {400, 100}, "Sale!")->setTint(Color(1, 1, 1, 0.001f)); }, 0, false},
    {"scrolled out of its mask",
     [](UiMapTest& t) {
       Image* view = t.Box("View", {0, 1000}, {1080, 200}, Color(1, 1, 1, 1));
       view->sceneObject().AddComponent<RectMask>();
       // Positions are relative to the parent: T sits at 300..400 above the base of a view only
       // 200 high. It is still on the screen, at canvas 1300..1400, so only the mask can leave it
       // out.
       t.Label("T", {0, 300}, {400, 100}, "Sale!", &view->sceneObject());
     },
     0, false},
    {"half inside its mask",
     [](UiMapTest& t) {
       Image* view = t.Box("View", {0, 1000}, {1080, 200}, Color(1, 1, 1, 1));
       view->sceneObject().AddComponent<RectMask>();
       // T covers 150..250 of a view 200 high, so its lower half remains visible, and that is
       // enough to be listed.
       t.Label("T", {0, 150}, {400, 100}, "Sale!", &view->sceneObject());
     },
     1, false},
    {"off screen", [](UiMapTest& t) { t.Label("T", {3000, 100}, {400, 100}, "Sale!"); }, 0, false},
};

class UiMapTexts : public UiMapTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(UiMapTexts, AreListedWhenAPersonCanSeeThem) {
  // The builder runs on this test's own fixture, and the Step after it lets the elements reach the
  // map.
  GetParam().build(*this);
  Step();
  const auto map = UiMap::Build(false);
  std::vector<const UiMapEntry*> texts;
  for (const auto& e : map)
    if (e.kind == "text" && e.path.ends_with("/T")) texts.push_back(&e);
  // An assertion that ends the test, because the lines below read the first text. The whole map is
  // printed on failure.
  ASSERT_EQ(int(texts.size()), GetParam().listed) << UiMap::ToJson(map);
  // Reached with no texts only when the case expects none, and then there is no entry to look at.
  if (texts.empty()) return;
  EXPECT_EQ(texts[0]->covered, GetParam().covered) << UiMap::ToJson(map);
  EXPECT_FALSE(texts[0]->interactable);
}

INSTANTIATE_TEST_SUITE_P(Cases, UiMapTexts, ::testing::ValuesIn(kTextCases), [](const auto& info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores here, so "a button's label" becomes
  // "a_button_s_label". The cast is needed because isalnum is undefined for negative char values.
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

TEST_F(UiMapTest, TextsComeInDrawingOrderAmongTheControls) {
  Box("Backdrop", {0, 0}, {1080, 1920}, Color(0, 0, 0, 1));
  Label("Title", {0, 1700}, {1080, 200}, "Great job!");
  Button* go = MakeButton("Continue", {300, 300}, {400, 150});
  // As a child of the button it comes right after it, before Footer, which is a later sibling:
  // parents first, then their children.
  Label("Label", {0, 0}, {400, 150}, "Continue", &go->sceneObject());
  Label("Footer", {0, 0}, {1080, 100}, "v1.0");
  Step();
  std::vector<std::string> listed;
  // Drops everything up to and including "Canvas/", which is 7 characters long, so
  // "Untitled/Canvas/Continue/Label" becomes "Continue/Label".
  for (const auto& e : UiMap::Build(false)) listed.push_back(e.path.substr(e.path.find("Canvas/") + 7) + ":" + e.kind);
  EXPECT_EQ(listed, (std::vector<std::string>{"Backdrop:image", "Title:text", "Continue:button", "Continue/Label:text", "Footer:text"}));
}

TEST_F(UiMapTest, AnIconOnlyButtonShowsItsAccessibleLabelInTheRunsLanguage) {
  Button* sound = MakeButton("Sound", {0, 0}, {100, 100});
  sound->sceneObject().AddComponent<AccessibleLabel>()->setLabels("Sound on or off", "声音开关");
  Step();
  // The button has no Text beneath it, so its text can only come from the AccessibleLabel. The
  // argument to Build picks the language: false takes the first label, true the second.
  EXPECT_EQ(UiMap::Build(false).at(0).text, "Sound on or off");
  EXPECT_EQ(UiMap::Build(true).at(0).text, "声音开关");
}

TEST_F(UiMapTest, EverythingBeneathAFullScreenOverlayIsCoveredAndTheOverlayIsNot) {
  MakeButton("Play", {300, 800}, {400, 200});
  SceneObject* overlay = Overlay(1000);
  // Created before Close, so the button is drawn over it and stays uncovered.
  Box("Dim", {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f), overlay);
  MakeButton("Close", {900, 1700}, {150, 150}, overlay);
  Step();
  auto map = UiMap::Build(false);
  ASSERT_NE(Find(map, "Untitled/Canvas/Play"), nullptr) << "what is beneath is still listed";
  EXPECT_TRUE(Find(map, "Untitled/Canvas/Play")->covered);
  EXPECT_FALSE(Find(map, "Untitled/Overlay/Close")->covered);
  ASSERT_NE(Find(map, "Untitled/Overlay/Dim"), nullptr);
  EXPECT_FALSE(Find(map, "Untitled/Overlay/Dim")->covered);
  EXPECT_FALSE(Find(map, "Untitled/Overlay/Dim")->interactable) << "it only stops the tap";
  // Once the overlay closes, the button is reachable again.
  overlay->SetActive(false);
  Step();
  // The assignment replaces the entries, so pointers found in the earlier map must not be used
  // past this point.
  map = UiMap::Build(false);
  EXPECT_FALSE(Find(map, "Untitled/Canvas/Play")->covered);
}

// Only the centre point decides. Under's centre (200, 100) is left of EdgeOver, which starts at
// 300; Low's centre (200, 1100) is inside CentreOver, which spans 100..300 by 1050..1150.
TEST_F(UiMapTest, AButtonHalfUnderAnotherIsCoveredOnlyWhenItsCentreIs) {
  MakeButton("Under", {0, 0}, {400, 200});
  MakeButton("EdgeOver", {300, 0}, {400, 200});  // drawn later, over Under's right quarter
  MakeButton("Low", {0, 1000}, {400, 200});
  MakeButton("CentreOver", {100, 1050}, {200, 100});
  Step();
  const auto map = UiMap::Build(false);
  EXPECT_FALSE(Find(map, "Untitled/Canvas/Under")->covered);
  EXPECT_TRUE(Find(map, "Untitled/Canvas/Low")->covered);
  EXPECT_FALSE(Find(map, "Untitled/Canvas/CentreOver")->covered);
}

TEST_F(UiMapTest, JsonHasTheDocumentedFieldsInOrder) {
  UiMapEntry e;
  e.path = "UI/Toolbar/Color0";
  e.kind = "button";
  e.interactable = true;
  e.text = "Pink \"paint\"";
  e.calls = {"UITitle.ChooseLevel(1)"};
  e.rect[0] = 10, e.rect[1] = 20, e.rect[2] = 30, e.rect[3] = 40;
  // Needs no canvas and no frame: ToJson works on the entries alone.
  const std::string json = UiMap::ToJson({e});
  EXPECT_NE(json.find(R"("path": "UI/Toolbar/Color0",)"), std::string::npos) << json;
  const char* order[] = {"\"path\"", "\"kind\"", "\"interactable\"", "\"text\"", "\"calls\"", "\"rect\"", "\"covered\""};
  size_t at = 0;
  for (const char* key : order) {
    // Each search starts where the previous key was found, so a key that comes too early in the
    // text is not found and the test fails.
    const size_t next = json.find(key, at);
    ASSERT_NE(next, std::string::npos) << key << " in order in " << json;
    at = next;
  }
  // The quotes inside the text must come out escaped, or the JSON would end the string early.
  EXPECT_NE(json.find(R"(Pink \"paint\")"), std::string::npos) << json;
  EXPECT_EQ(UiMap::ToJson({}), "[]\n");
}

}  // namespace
}  // namespace sp
