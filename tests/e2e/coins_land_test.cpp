// A shop visit to its end through the real input path: the sale bubble names the requested color,
// the completed screen's counter counts the pay in before Continue leaves, the title shows the
// balance, and Play again keeps the request on the order card.
#include <gtest/gtest.h>

#include "common/harness.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "items/palette_names.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/text.h"
#include "ui/ui_infos.h"
#include "ui/ui_level_end.h"

namespace sp {
namespace {

HarnessOptions Seeded() {
  HarnessOptions o;
  o.seed = 11;
  return o;
}

struct CoinsLand : ::testing::Test {
  Harness h{Seeded()};
  Game* game{nullptr};

  // Searches whatever scene is current at the call and gives null while there is none, so a result
  // should not be kept across a scene change.
  SceneObject* Find(const std::string& path) const {
    SceneLoader* loader = App::instance()->sceneLoader();
    return loader->curScene ? loader->curScene->Find(path) : nullptr;
  }
  bool Shown(const std::string& path) const {
    SceneObject* o = Find(path);
    // Asks about the whole chain of parents: an object that is switched on under a hidden screen
    // does not count as shown.
    return o && o->activeInHierarchy();
  }
  std::string TextAt(const std::string& path) const {
    SceneObject* o = Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text() : "(no text)";
  }
  // The loader's own object being active is the sign that leaving for the title has begun.
  bool TitleLoading() const { return App::instance()->sceneLoader()->sceneObject().activeSelf(); }
  // The order is goods, color, decal, and PlayAgainKeepsTheRequestOnTheCard relies on index 1
  // being the color.
  std::vector<std::string> CardLabels() const {
    std::vector<std::string> out;
    for (const char* part : {"Goods", "Color", "Decal"}) {
      SceneObject* o = Find(std::string("Canvas/Safe/Controls/OrderCard/") + part);
      out.push_back(o && o->activeSelf() ? o->GetComponent<AccessibleLabel>()->label(false) : "(hidden)");
    }
    return out;
  }
  // From the title through the sale scene into the workshop.
  void ToWorkshop() {
    // A failed ASSERT in this helper returns from the helper only, not from the test that called
    // it.
    ASSERT_TRUE(h.started()) << h.error();
    game = App::instance()->game();
    ASSERT_TRUE(h.WaitForScene("UI"));
    h.RunFrames(2);
    ASSERT_TRUE(h.Tap(At("Title/Level1")));
    ASSERT_TRUE(h.WaitForScene("LevelSoldCG"));
    EXPECT_EQ(TextAt("Canvas/Safe/Request/ColorName"), PaletteNames::Name(game->colorRan, false)) << "the bubble names the color";
    ASSERT_TRUE(h.WaitFor("Canvas/Safe/TapButton"));
    ASSERT_TRUE(h.Tap(At("Canvas/Safe/TapButton")));
    ASSERT_TRUE(h.WaitForScene("Level1"));
    h.RunFrames(2);
  }
  void Finish() {
    // Each NextButton ends a workshop step. The two in a row pass through one step without picking
    // anything.
    for (const char* tap : {"GoodsList/Item0", "NextButton", "SprayList/Content/Item4", "NextButton", "NextButton", "DecalList/Item1", "NextButton"})
      ASSERT_TRUE(h.Tap(std::string("Canvas/Safe/Controls/") + tap)) << tap;
    ASSERT_TRUE(h.RunUntil([&] { return Shown("Screens/LevelEnd"); }));
  }
};

TEST_F(CoinsLand, ContinueWaitsForTheCounterAndTheTitleShowsTheBalance) {
  // Runs before ToWorkshop has checked that the harness started, so the app itself may be null
  // here.
  game = App::instance() ? App::instance()->game() : nullptr;
  ASSERT_NE(game, nullptr);
  game->setCoin(40);
  ToWorkshop();
  Finish();
  const int balance = game->coin();
  // Belongs to the workshop scene, so its last use comes before the wait for the title scene.
  auto* counter = Find("Screens/LevelEnd/CoinCounter")->GetComponent<UIInfos>();
  h.RunFrames(1);
  EXPECT_LT(counter->shownCoin(), balance) << "the pay is counted in, not shown at once";
  ASSERT_TRUE(h.Tap("Screens/LevelEnd/Continue"));
  // Checked with no frame run in between by the test, while the counter is still short of the
  // balance.
  EXPECT_FALSE(TitleLoading()) << "Continue waits for the counter";
  ASSERT_TRUE(h.RunUntil([&] { return TitleLoading(); }));
  EXPECT_EQ(counter->shownCoin(), balance) << "the counter reached the balance before leaving";
  ASSERT_TRUE(h.WaitForScene("UI"));
  h.RunFrames(2);
  // The title shows formatted text, so the expected number goes through the same formatter.
  EXPECT_EQ(TextAt("Title/CoinCounter/Amount"), UIInfos::FormatCoin(balance));
}

TEST_F(CoinsLand, PlayAgainKeepsTheRequestOnTheCard) {
  ToWorkshop();
  const std::vector<std::string> before = CardLabels();
  // Without this, a card with its color hidden both times would compare equal and prove nothing
  // about the request.
  ASSERT_NE(before[1], "(hidden)");
  Finish();
  ASSERT_TRUE(h.Tap("Screens/LevelEnd/PlayAgain"));
  ASSERT_TRUE(h.RunUntil([&] { return !Shown("Screens/LevelEnd") && Shown("Canvas/Safe/Controls/OrderCard"); }));
  h.RunFrames(2);
  EXPECT_EQ(CardLabels(), before);
}

}  // namespace
}  // namespace sp
