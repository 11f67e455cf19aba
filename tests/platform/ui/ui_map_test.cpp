/*
 * Builds small canvases and checks the list that UiMap::Build makes of what a tap can hit: path,
 * kind, text, rectangle, and whether something else covers it. Build reads the scene as it stands,
 * so the tests run a Step after changing the scene and before calling it. The last test skips the
 * scene and passes a hand-filled entry to ToJson to check the output format.
 */
#include "platform/ui/ui_map.h"

#include <gtest/gtest.h>

#include "platform/ui/accessible_label.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace sp {
namespace {

class UiMapTest : public test::UiFixture {
 protected:
  // Returns a pointer into the given vector, valid only while that vector lives unchanged, or
  // nullptr if the path is not listed. Paths are compared in full, scene name included.
  const UiMapEntry* Find(const std::vector<UiMapEntry>& map, const std::string& path) {
    for (const auto& e : map)
      if (e.path == path) return &e;
    return nullptr;
  }
  Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size, SceneObject* parent = nullptr) {
    return Box(name, pos, size, Color(1, 1, 1, 1), parent)->sceneObject().AddComponent<Button>();
  }
  // A second canvas drawn above this one, as a full-screen ad or a system dialog is.
  SceneObject* Overlay(int sortingOrder) {
    SceneObject* o = SceneObject::Create("Overlay");
    o->AddComponent<Canvas>()->setSortingOrder(sortingOrder);
    return o;
  }
};

TEST_F(UiMapTest, AButtonIsOneEntryWithItsLabelAndItsRectInWindowPixelsFromTheTop) {
  Button* play = MakeButton("Play", {300, 800}, {400, 200});
  Text* label = Element("Label", {0, 0}, {400, 200}, &play->sceneObject())->AddComponent<Text>();
  label->setText("Play");
  Step();
  const auto map = UiMap::Build(false);
  ASSERT_EQ(map.size(), 1u) << "the label is part of the button, not an entry of its own";
  const UiMapEntry& e = map[0];
  EXPECT_EQ(e.path, "Untitled/Canvas/Play") << "objects made at run time live in the scene \"Untitled\"";
  EXPECT_EQ(e.kind, "button");
  EXPECT_TRUE(e.interactable);
  EXPECT_EQ(e.text, "Play");
  EXPECT_TRUE(e.calls.empty());
  // Canvas (300, 800)..(700, 1000) at half size, flipped: x 150, top 960 - 500.
  EXPECT_EQ(std::vector<int>(e.rect, e.rect + 4), (std::vector<int>{150, 460, 200, 100}));
  EXPECT_FALSE(e.covered);
}

// Five elements are left out of the expected list: Decor takes no hits, Hidden is inactive,
// Offscreen starts at x 3000 on a canvas 1080 wide, and Tile is a plain image inside the scroll
// view. The button that is switched off stays in, marked as not interactable.
TEST_F(UiMapTest, OnlyWhatTakesATapIsListedAndEachByItsKind) {
  Button* off = MakeButton("Off", {0, 0}, {100, 100});
  off->setInteractable(false);
  Box("Backdrop", {0, 1200}, {1080, 200}, Color(0, 0, 0, 1));
  Box("Decor", {0, 1500}, {100, 100}, Color(0, 0, 0, 1))->setRaycastTarget(false);
  Box("Hidden", {200, 1500}, {100, 100}, Color(0, 0, 0, 1))->sceneObject().SetActive(false);
  Box("Offscreen", {3000, 1500}, {100, 100}, Color(0, 0, 0, 1));
  Element("Photo", {400, 1500}, {100, 100})->AddComponent<RawImage>();
  Element("Note", {600, 1500}, {300, 100})->AddComponent<Text>()->setText("Hi");
  Image* view = Box("Strip", {0, 300}, {1080, 300}, Color(1, 1, 1, 1));
  view->sceneObject().AddComponent<ScrollRect>();
  Box("Tile", {0, 0}, {300, 300}, Color(1, 0, 0, 1), &view->sceneObject());
  Step();
  const auto map = UiMap::Build(false);
  std::vector<std::string> listed;
  // Packs path, kind and a plus or minus for interactable into one string, so a single comparison
  // also checks the order and that nothing extra is listed.
  for (const auto& e : map) listed.push_back(e.path + ":" + e.kind + (e.interactable ? "+" : "-"));
  EXPECT_EQ(listed, (std::vector<std::string>{"Untitled/Canvas/Off:button-", "Untitled/Canvas/Backdrop:image-", "Untitled/Canvas/Photo:raw image-",
                                              "Untitled/Canvas/Note:text-", "Untitled/Canvas/Strip:scroll view+"}));
  EXPECT_EQ(Find(map, "Untitled/Canvas/Note")->text, "Hi");
}

TEST_F(UiMapTest, AnIconOnlyButtonShowsItsAccessibleLabelInTheRunsLanguage) {
  Button* sound = MakeButton("Sound", {0, 0}, {100, 100});
  sound->sceneObject().AddComponent<AccessibleLabel>()->setLabels("Sound on or off", "声音开关");
  Step();
  // The argument picks the language: false gives the first label and true the second. at(0) throws
  // on an empty map, which fails the test instead of reading past the end.
  EXPECT_EQ(UiMap::Build(false).at(0).text, "Sound on or off");
  EXPECT_EQ(UiMap::Build(true).at(0).text, "声音开关");
}

TEST_F(UiMapTest, EverythingBeneathAFullScreenOverlayIsCoveredAndTheOverlayIsNot) {
  MakeButton("Play", {300, 800}, {400, 200});
  SceneObject* overlay = Overlay(1000);
  // As large as the canvas and made before Close, so Close lies on top of it. Dim still counts as
  // uncovered, because its centre (540, 960) is clear of Close, which starts at (900, 1700).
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
  // The earlier map is a snapshot that still says covered, so it has to be built again. Assigning
  // it also invalidates pointers that Find returned from the old one.
  map = UiMap::Build(false);
  EXPECT_FALSE(Find(map, "Untitled/Canvas/Play")->covered);
}

// Under has its centre at (200, 100), and EdgeOver only begins at x 300. Low has its centre at
// (200, 1100), inside CentreOver, which spans (100, 1050) to (300, 1150) and is drawn later.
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
  // Left, top, width and height, the same order Build fills in.
  e.rect[0] = 10, e.rect[1] = 20, e.rect[2] = 30, e.rect[3] = 40;
  const std::string json = UiMap::ToJson({e});
  EXPECT_NE(json.find(R"("path": "UI/Toolbar/Color0",)"), std::string::npos) << json;
  const char* order[] = {"\"path\"", "\"kind\"", "\"interactable\"", "\"text\"", "\"calls\"", "\"rect\"", "\"covered\""};
  size_t at = 0;
  for (const char* key : order) {
    // Each search starts where the previous key was found, so a key written too early is missed
    // and gives npos.
    const size_t next = json.find(key, at);
    ASSERT_NE(next, std::string::npos) << key << " in order in " << json;
    at = next;
  }
  // The quotes inside the text must come out escaped with backslashes, or the JSON string would
  // end early.
  EXPECT_NE(json.find(R"(Pink \"paint\")"), std::string::npos) << json;
  EXPECT_EQ(UiMap::ToJson({}), "[]\n");
}

}  // namespace
}  // namespace sp
