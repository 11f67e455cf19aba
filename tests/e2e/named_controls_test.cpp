// Every control a player meets on the main screens says what it is, in both languages: a screen
// reader and an outside check read the UI map, and a control with no text there is a blank to them.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "common/harness.h"
#include "common/temp_dir.h"
#include "core/app.h"
#include "core/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/sdk/desktop_overlay.h"

namespace sp {
namespace {

std::string Overlay() {
  SceneObject* root = DesktopOverlay::instance().root();
  return root ? root->name() : "";
}

class NamedControls : public ::testing::TestWithParam<const char*> {
 protected:
  bool WaitFor(const std::string& end) { return h.WaitFor(end, Reach::Interactable); }
  // Every control on the screen now, reachable or beneath a dialog, has words in the map.
  void ExpectEveryControlNamed(const std::string& screen) {
    int controls = 0;
    for (const UiMapEntry& e : h.UiElements()) {
      if (!e.interactable) continue;
      ++controls;
      EXPECT_FALSE(e.text.empty()) << screen << " (" << GetParam() << "): the " << e.kind << " " << e.path << " has no text and no label";
    }
    EXPECT_GT(controls, 0) << screen;
  }
  bool TapControl(const std::string& end) { return WaitFor("Canvas/Safe/Controls/" + end) && h.Tap(At("Canvas/Safe/Controls/" + end)); }

  test::TempDir dir;
  Harness h{[this] {
    HarnessOptions o;
    o.desktopServices = true;
    o.consentRegion = "eea";  // the consent dialog of a first run
    o.dataDir = dir.path();
    o.lang = GetParam();
    o.seed = 7;
    return o;
  }()};
};

TEST_P(NamedControls, OnTheConsentDialogTheTitleTheWorkshopAndTheCompletedScreen) {
  ASSERT_TRUE(h.started()) << h.error();
  ASSERT_TRUE(h.RunUntil([] { return Overlay() == "ConsentDialog"; }));
  h.RunFrames(2);
  ExpectEveryControlNamed("the consent dialog");
  ASSERT_TRUE(h.Tap(At("ConsentDialog/Panel/Consent")));

  ASSERT_TRUE(WaitFor("Title/Level1"));
  h.RunSeconds(1);  // the catalogue strip fills in
  ExpectEveryControlNamed("the title");
  // The catalogue's icons are copies of one template; each still says which it is.
  std::set<std::string> icons;
  for (const UiMapEntry& e : h.UiElements())
    if (e.kind == "button" && e.path.find("/CatalogueStrip/Strip/Content/Icon") != std::string::npos) {
      EXPECT_TRUE(icons.insert(e.text).second) << e.text;
    }
  EXPECT_GE(icons.size(), 2u);

  ASSERT_TRUE(h.Tap(At("Title/Level1")));
  ASSERT_TRUE(WaitFor("Canvas/Safe/TapButton"));
  ExpectEveryControlNamed("the sale scene");
  ASSERT_TRUE(h.Tap(At("Canvas/Safe/TapButton")));
  ASSERT_TRUE(h.WaitForScene("Level1"));
  ASSERT_TRUE(TapControl("GoodsList/Item0"));
  h.RunFrames(2);
  ExpectEveryControlNamed("the workshop's goods");
  ASSERT_TRUE(TapControl("NextButton"));
  ASSERT_TRUE(TapControl("SprayList/Content/Item4"));
  ExpectEveryControlNamed("the workshop's spray");
  ASSERT_TRUE(TapControl("NextButton"));
  ASSERT_TRUE(TapControl("NextButton"));
  ASSERT_TRUE(TapControl("DecalList/Item1"));
  ExpectEveryControlNamed("the workshop's decals");
  ASSERT_TRUE(TapControl("NextButton"));

  ASSERT_TRUE(WaitFor("Screens/LevelEnd/Watch"));
  h.RunSeconds(2);  // the stars light one by one
  ExpectEveryControlNamed("the completed screen");
}

INSTANTIATE_TEST_SUITE_P(Languages, NamedControls, ::testing::Values("en", "zh"), [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace sp
