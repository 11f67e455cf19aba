// The input scripts that play the game from the title, each replayed as the binary replays
// --replay, with the desktop's own services (house ads, the review dialog), a fixed seed, clock and
// step. Regenerate them after a layout change with
//   sprayshop_tests --gtest_also_run_disabled_tests --gtest_filter='TitleScripts.DISABLED_Record*'
// which plays the same visits through UI paths and records the taps.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "common/harness.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "levels/level0.h"
#include "levels/level1.h"
#include "levels/player.h"
#include "levels/player_status.h"
#include "levels/goods.h"
#include "platform/core/input_recorder.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/storage/preferences.h"
#include "services/ads_manager.h"
#include "ui/house_ad_watch.h"
#include "ui/ui_level_end.h"

namespace sp {
namespace {

// Plays whole visits to the game from recorded input files and checks the state each one leaves:
// scene, worn decorations, sprayed skin, coins. Recording and replay both take their options from
// Run(), so seed, clock and step agree and a recorded tap meets the same frame again. The visit
// functions drive the game by object path and return false at the first step that fails; Record()
// turns one visit into the script that a replay test reads later. Replay tests send no input of
// their own, they only run frames, wait for conditions and read state. The lookup helpers search
// the loader's current scene on each call, so their pointers belong to that scene.
const std::string kDir = std::string(SPRAYSHOP_SOURCE_DIR) + "/tests/e2e/";
const std::string kCtl = "Canvas/Safe/Controls/";
// A step the command line writes exactly, so the binary replays these frames as the tests do.
constexpr double kStep = 0.03125;
constexpr std::uint64_t kSeed = 69;  // the buyer asks for goods 1, color 5, decal 0: all owned on a first run

// Takes the text of a script, not its file name; Replay passes what ReadScript() returned.
HarnessOptions Run(std::string replay = "") {
  HarnessOptions o;
  o.desktopServices = true;
  o.seed = kSeed;
  o.fixedStep = kStep;
  o.now = 1'797'933'600;  // 2026-12-23T10:00:00Z
  o.replay = std::move(replay);
  return o;
}

// A file that cannot be opened gives an empty string here, not an error.
std::string ReadScript(const std::string& name) {
  std::ifstream in(kDir + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Null while the loader holds no scene. The helpers below turn that into an empty name or a null
// object, so they can be polled during a scene change.
Scene* Content() {
  SceneLoader* loader = App::instance()->sceneLoader();
  return loader->curScene ? loader->curScene.get() : nullptr;
}
std::string ContentName() { return Content() ? Content()->name() : ""; }
SceneObject* Find(const std::string& path) { return Content() ? Content()->Find(path) : nullptr; }
// A missing path counts as not shown, so this works as a RunUntil condition before the object
// exists.
bool Shown(const std::string& path) {
  SceneObject* o = Find(path);
  return o && o->activeInHierarchy();
}
template <class T> T* Get(const std::string& path) {
  SceneObject* o = Find(path);
  return o ? o->GetComponent<T>() : nullptr;
}
using test::OverlayShowing;

SceneObject* FindNamed(SceneObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (auto& c : root.children())
    if (SceneObject* f = FindNamed(*c, name)) return f;
  return nullptr;
}

// The shown model of the title's first page.
Player* TitleCharacter() {
  auto* status = Get<PlayerStatus>("Players/Player0");
  return status ? status->player() : nullptr;
}

// ---- the visits, played through UI paths ----------------------------------------------------

// Each path once it takes taps, as a player waits for a button before tapping it.
bool TapInTurn(Harness& h, const std::vector<std::string>& paths) {
  // Each entry waits anew, so a path may be listed twice in a row, as NextButton is to pass two
  // steps. The first failure leaves the remaining paths untapped.
  for (const std::string& p : paths)
    if (!h.WaitFor(p, Reach::Interactable) || !h.Tap(p)) return false;
  return true;
}

void Stroke(Harness& h, Vector3 worldCentre) {
  // The world point is projected to the screen, then converted to window coordinates for the drag.
  // A centre at (270, 480) gives a stroke from (220, 470) to (320, 490).
  const Vector3 p = Camera::main()->WorldToScreenPoint(worldCentre);
  const Vector2 c = WindowPoint({p.x, p.y});
  h.Drag({At(c - Vector2(50, 10)), At(c + Vector2(50, 10))}, 8);
  h.RunFrames(2);
}

bool DressUp(Harness& h) {
  // Short-circuiting keeps the order: nothing is tapped until the scene it belongs to has come up.
  if (!h.WaitForScene("UI") || !TapInTurn(h, {"Title/Level0"}) || !h.WaitForScene("Level0")) return false;
  auto* level = Get<Level0>("Level0");
  if (!level || !level->player->player()) return false;
  // The replay test looks for game->colors[5] on the saved skin, so another item here needs that
  // index changed too.
  if (!TapInTurn(h, {kCtl + "SprayList/Content/Item5"})) return false;
  Stroke(h, level->player->player()->bodyRenderer()->bounds().center);
  if (!TapInTurn(h, {kCtl + "NextButton", kCtl + "NextButton", kCtl + "NeckList/Item1", kCtl + "NextButton", kCtl + "HeadList/Item2",
                     kCtl + "NextButton", kCtl + "Tips/Close"}))
    return false;
  // Entry 2 of the head list is decoration 1, hence index 1 for the hat just put on.
  Stroke(h, level->player->player()->headRenderer(1)->bounds().center);
  return TapInTurn(h, {kCtl + "NextButton", kCtl + "NextButton"}) && h.WaitForScene("UI");
}

// The sale scene, then the workshop with exactly what the buyer asked for, to the completed screen.
bool ShopToCompleted(Harness& h) {
  if (!h.WaitForScene("UI") || !TapInTurn(h, {"Title/Level1"}) || !h.WaitForScene("LevelSoldCG") || !TapInTurn(h, {"Canvas/Safe/TapButton"}) ||
      !h.WaitForScene("Level1"))
    return false;
  Game* game = App::instance()->game();
  auto* level = Get<Level1>("Level1");
  if (!level) return false;
  // The request is read from the game rather than written out, so the visit follows what the seed
  // draws. Seed 69 leads to GoodsList/Item1, SprayList/Content/Item5 and DecalList/Item1.
  const std::string goods = fmt::format("GoodsList/Item{}", game->goodsRan);
  const std::string color = fmt::format("SprayList/Content/Item{}", game->colorRan);
  // The decal list runs one entry ahead of the decal index: decal 0 is Item1.
  const std::string decal = fmt::format("DecalList/Item{}", game->decalRan + 1);
  if (!TapInTurn(h, {kCtl + goods, kCtl + "NextButton", kCtl + color})) return false;
  Stroke(h, level->goods->transform().position() + Vector3(0, 0.05f, 0));
  if (!TapInTurn(h, {kCtl + "NextButton", kCtl + "NextButton", kCtl + decal, kCtl + "NextButton"})) return false;
  // The completed screen is an object inside the current scene, not a scene of its own, so it is
  // polled by path.
  return h.RunUntil([] { return Shown("Screens/LevelEnd"); });
}

// Then the multiplier: the review dialog of the first completion closed, the rewarded ad watched
// to its close, the coins landing and the title again.
bool RewardedMultiplier(Harness& h) {
  if (!TapInTurn(h, {"ReviewDialog/Panel/Close"})) return false;
  if (!h.RunUntil([] { return AdsManager::instance().IsRewardAdReady(); })) return false;
  // Half a second is 16 steps of kStep. The meter freezes at the tap on Watch, so a different wait
  // here can record a different reward.
  h.RunSeconds(0.5);  // the arrow moves on
  // The wait for Close to take taps is what lets the ad run until it may be closed.
  return TapInTurn(h, {"Screens/LevelEnd/Watch", "RewardedAd/Close"}) && h.WaitForScene("UI");
}

// A failed ASSERT returns from this function before the final script is written, so the previous
// script stays as it was.
void Record(const std::string& name, const std::string& about, const std::function<bool(Harness&)>& play) {
  const std::string raw = kDir + name + ".raw";
  {
    // The block destroys the recorder and then the harness, in reverse order of construction,
    // before the raw file is read back.
    Harness h(Run());
    ASSERT_TRUE(h.started()) << h.error();
    InputRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.Start(raw, 540, 960, &error)) << error;
    ASSERT_TRUE(play(h)) << name;
    h.RunFrames(30);
  }
  std::ifstream in(raw);
  std::string first, rest, line;
  std::getline(in, first);
  while (std::getline(in, line)) rest += line + "\n";
  // The recorder's first line stays on top and the description goes in after it. No newline is
  // added behind the description, so it has to end with its own. The temporary stream closes at
  // the end of this statement.
  std::ofstream(kDir + name) << first << "\n" << about << rest;
  std::filesystem::remove(raw);
}

// Overwrites the scripts in the source tree that the tests below read; the DISABLED_ prefix keeps
// it out of ordinary runs.
TEST(TitleScripts, DISABLED_RecordAll) {
  // These values repeat by hand what Run() sets, so a change there has to be made here as well,
  // and the scripts recorded again.
  const std::string run = "# replay: sprayshop --headless --seed 69 --fixed-step 0.03125 --now 2026-12-23T10:00:00Z --replay FILE\n";
  Record("title_dress_up.txt",
         "# The dress-up level from the title: spray color 5 on the body, neck decoration 1, head decoration 2,\n"
         "# spray on the hat, then back to the title, which shows the saved character on its first page.\n" + run,
         DressUp);
  Record("title_shop_rate2.txt",
         "# The title's shop button, the sale scene, then the workshop with the buyer's goods, color and\n"
         "# decal (seed 69): the completed screen with rate 2 and 80 coins credited.\n" + run,
         ShopToCompleted);
  Record("title_shop_reward.txt",
         "# The same visit, then the review dialog closed, the rewarded multiplier watched to its close,\n"
         "# the coins landing and the title again: the balance goes 0, 80, then 80 + 80 x the meter's ratio.\n" + run,
         [](Harness& h) { return ShopToCompleted(h) && RewardedMultiplier(h); });
}

// ---- the scripts, replayed --------------------------------------------------------------------

struct Replay {
  Harness h;
  explicit Replay(const std::string& name) : h(Run(ReadScript(name))) {}
};

TEST(TitleScripts, DressUpToTheSavedCharacterOnTheTitle) {
  Replay r("title_dress_up.txt");
  ASSERT_TRUE(r.h.started()) << r.h.error();
  Game* game = App::instance()->game();
  // The visit begins and ends on the title. Seeing Level0 first makes the next wait mean the
  // return, not the start.
  ASSERT_TRUE(r.h.RunUntil([] { return ContentName() == "Level0"; }));
  ASSERT_TRUE(r.h.WaitForScene("UI")) << "the script ends on the title";
  r.h.RunFrames(3);
  EXPECT_EQ(game->playerIndex, 0);
  EXPECT_EQ(game->curNeckDecorationIndex(), 0) << "neck entry 1 is decoration 0";
  EXPECT_EQ(game->curHeadDecorationIndex(), 1) << "head entry 2 is decoration 1";
  Player* shown = TitleCharacter();
  ASSERT_NE(shown, nullptr) << "the title shows its character through PlayerStatus";
  ASSERT_TRUE(shown->neckRenderer(0) && shown->headRenderer(1));
  EXPECT_TRUE(shown->neckRenderer(0)->sceneObject().activeInHierarchy());
  EXPECT_TRUE(shown->headRenderer(1)->sceneObject().activeInHierarchy());
  // The hat that was not chosen must be hidden, or a character wearing every hat would pass.
  EXPECT_FALSE(shown->headRenderer(0)->sceneObject().activeInHierarchy());
  // The body wears the saved skin: some of its pixels are the sprayed color.
  auto skin = std::dynamic_pointer_cast<Texture>(shown->skinTexture());
  ASSERT_NE(skin, nullptr);
  const Color paint = game->colors[5];
  int painted = 0;
  // Every second pixel in both directions is read, so one sample stands for about four pixels.
  for (int y = 0; y < skin->height(); y += 2)
    for (int x = 0; x < skin->width(); x += 2) {
      const Color c = skin->GetPixel(x, y);
      // The comparison adds 1 or 0. All three channels must lie within 0.05: with paint.r at 0.80,
      // a red of 0.76 can count and 0.74 cannot.
      painted += std::abs(c.r - paint.r) < 0.05f && std::abs(c.g - paint.g) < 0.05f && std::abs(c.b - paint.b) < 0.05f;
    }
  EXPECT_GT(painted, 20) << "the spray stroke is on the title's character";
}

// A failed ASSERT leaves only this helper; the calling test runs on.
void ExpectCompletedAtRateTwo(Replay& r) {
  Game* game = App::instance()->game();
  ASSERT_TRUE(r.h.RunUntil([] { return ContentName() == "LevelSoldCG"; }));
  // Read in the sale scene, before the level pays, so the 80 seen later is this visit's pay and
  // not a balance carried in.
  EXPECT_EQ(game->coin(), 0);
  ASSERT_TRUE(r.h.RunUntil([] { return Shown("Screens/LevelEnd"); })) << "the script reaches the completed screen";
  r.h.RunFrames(2);
  auto* end = Get<UILevelEnd>("Screens/LevelEnd");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->rate, 2);
  EXPECT_EQ(end->leveMoney, 80);
  EXPECT_EQ(game->coin(), 80);
  EXPECT_TRUE(r.h.Logged("Level completed: rate 2, pay 80 coins"));
  EXPECT_TRUE(r.h.Logged(fmt::format("Buyer asks for goods {}, color {}, decal {}", game->goodsRan, game->colorRan, game->decalRan)));
}

TEST(TitleScripts, ShopVisitWithTheRequestedGoodsColorAndDecalPaysRateTwo) {
  Replay r("title_shop_rate2.txt");
  ASSERT_TRUE(r.h.started()) << r.h.error();
  ExpectCompletedAtRateTwo(r);
  // Gives a late second credit time to show up, as 160 instead of 80.
  r.h.RunFrames(60);
  EXPECT_EQ(App::instance()->game()->coin(), 80) << "credited once";
}

TEST(TitleScripts, ShopVisitThenTheRewardedMultiplierToTheTitle) {
  Replay r("title_shop_reward.txt");
  ASSERT_TRUE(r.h.started()) << r.h.error();
  ExpectCompletedAtRateTwo(r);
  auto* end = Get<UILevelEnd>("Screens/LevelEnd");
  ASSERT_NE(end, nullptr);
  Game* game = App::instance()->game();
  ASSERT_TRUE(r.h.RunUntil([] { return OverlayShowing() == "RewardedAd"; }));
  const int extra = end->RewardAmount();  // the meter froze when the button was tapped
  // 120 is 1.5 times the level's 80 coins.
  EXPECT_GE(extra, 120);
  ASSERT_TRUE(r.h.RunUntil([] { return OverlayShowing() == ""; })) << "watched to its close";
  // Waits for any change rather than for the expected sum, so a wrong amount is reported as a
  // value by the next check and not as a timeout.
  ASSERT_TRUE(r.h.RunUntil([&] { return game->coin() != 80; }));
  EXPECT_EQ(game->coin(), 80 + extra);
  // Read before waiting for the title, because this screen belongs to the scene being left.
  EXPECT_TRUE(end->creditPending()) << "paid as the reward arrived, while the coins still fly";
  ASSERT_TRUE(r.h.WaitForScene("UI"));
  r.h.RunFrames(30);
  EXPECT_EQ(game->coin(), 80 + extra);
  // The stored balance must match the one in memory; with 0 as the default, a missing entry fails
  // too.
  EXPECT_EQ(r.h.prefs().GetInt("coin", 0), 80 + extra);
  std::cout << fmt::format("balance before 0, after the level 80, after the multiplier {}\n", 80 + extra);
}

}  // namespace
}  // namespace sp
