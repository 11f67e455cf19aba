// The goods workshop played through its real scene: the step table both ways, the rating table
// reached by real choices and a real stroke, the finish, and undo of strokes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/level_fixture.h"
#include "levels/goods.h"
#include "levels/level1.h"
#include "levels/line_bar.h"
#include "painting/mouse_painter.h"
#include "painting/stroke_history.h"
#include "platform/core/input.h"
#include "platform/paint/paint_canvas.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "ui/ui_level_end.h"

namespace sp {
namespace {

// Plays the goods workshop by tapping its buttons and dragging across the goods, then checks the
// controls, raw pixels, log lines, coins and camera. The Workshop fixture loads the scene with a
// chosen request and offers helpers that tap, stroke and read pixels; they use the level pointer,
// so a test calls Open first. Two parameterized fixtures build on it: one picks right or wrong
// choices from flags, the other replays a list of player acts. Both walk the steps to the finish
// and compare the rating and the pay with a table.
const std::string kCtl = "Canvas/Safe/Controls/";

// gtest builds a new fixture object for each test, so the scene, the goods and the stroke history
// start afresh. The level pointer is null until Open has found the level in the loaded scene.
struct Workshop : ::testing::Test {
  test::LevelFixture f;
  Level1* level{nullptr};

  // The three numbers are the buyer's request: goods, color and decal. They are fixed here instead
  // of drawn, so a test knows which list items match. With the defaults, goods 1, color 5 and
  // decal 1 are the right answers.
  void Open(int goodsRan = 1, int colorRan = 5, int decalRan = 1) {
    ASSERT_TRUE(f.h.started()) << f.h.error();
    ASSERT_TRUE(f.OpenWorkshop(goodsRan, colorRan, decalRan));
    level = f.Get<Level1>("Level1");
    ASSERT_NE(level, nullptr);
  }
  bool Shown(const std::string& under) const { return f.Shown(std::string(kCtl) + under); }
  // Projects a point 0.05 above the goods' origin through the main camera, then converts it to the
  // window coordinates that the finger uses. It is computed anew on each call, so it follows a
  // switch of goods or a moved camera.
  Vector2 GoodsInWindow() const {
    const Vector3 p = Camera::main()->WorldToScreenPoint(level->goods->transform().position() + Vector3(0, 0.05f, 0));
    return WindowPoint({p.x, p.y});
  }
  // A short stroke across the middle of the goods.
  void Stroke(float dx = 60) {
    // The drag runs from dx left of the center to dx right of it, so the default of 60 makes a
    // stroke 120 pixels long. One more frame runs after it before the caller reads any pixels.
    const Vector2 c = GoodsInWindow();
    f.h.Drag({At(c - Vector2(dx, 0)), At(c + Vector2(dx, 0))}, 8);
    f.h.RunFrames(1);
  }
  // Walks the step buttons to step `n`.
  void ToStep(int n) {
    while (level->step() < n) ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
    while (level->step() > n) ASSERT_TRUE(f.h.Tap(kCtl + "PrevButton"));
  }
  // Returns a copy, so a later stroke or undo can't change a snapshot already taken. It reads the
  // goods shown at the time of the call; after a switch that is another canvas.
  std::vector<uint8_t> Pixels() const {
    auto t = level->goods->canvas()->paintTexture();
    return std::vector<uint8_t>(t->rawData(), t->rawData() + t->rawSize());
  }
};

// Going both ways matters because a step must set up its own controls whichever neighbor it is
// entered from. Step 2 reached from step 3, for instance, has to turn the painter back on and
// bring back the pen's size.
TEST_F(Workshop, StepTableForwardsAndBackwards) {
  Open();
  struct Row {
    int step;
    bool painter, spray, pen, goodsList, decalList, reset, prev;
  };
  // Painting and Reset belong to steps 1 and 2 alone, the two lists to steps 0 and 3, and Prev is
  // missing just at the first step, which has nothing before it.
  const Row rows[] = {
      {0, false, false, false, true, false, false, false},
      {1, true, true, false, false, false, true, true},
      {2, true, false, true, false, false, true, true},
      {3, false, false, false, false, true, false, true},
  };
  auto check = [&](const Row& r, const char* way) {
    SCOPED_TRACE(testing::Message() << way << " step " << r.step);
    EXPECT_EQ(level->step(), r.step);
    f.ExpectControls(level->mousePainter->enabled(), r.painter, r.spray, r.pen, r.reset, r.prev);
    EXPECT_EQ(Shown("GoodsList"), r.goodsList);
    EXPECT_EQ(Shown("DecalList"), r.decalList);
    // The painter is shared by the spray and the pen, so the brush scale shows whether the step
    // really changed tools: 0.03 for the spray, 0.005 for the pen. Steps 0 and 3 don't paint, so
    // their scale is not checked.
    if (r.step == 1) { EXPECT_FLOAT_EQ(level->mousePainter->brush.scale, 0.03f); }
    if (r.step == 2) { EXPECT_FLOAT_EQ(level->mousePainter->brush.scale, 0.005f); }
  };
  check(rows[0], "start");
  for (int i = 1; i < 4; ++i) {
    ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
    check(rows[i], "forwards");
  }
  // Starts at 2 because the scene already stands on step 3, checked as the last row of the forward
  // pass.
  for (int i = 2; i >= 0; --i) {
    ASSERT_TRUE(f.h.Tap(kCtl + "PrevButton"));
    check(rows[i], "backwards");
  }
}

TEST_F(Workshop, TheCollectionWaitsWhileTheFinishRuns) {
  Open();
  // Three taps lead from step 0 to step 3; the fourth starts the finish.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  // The result of this tap is ignored on purpose: what counts is that the collection does not
  // open, whether or not the button could be tapped.
  f.h.Tap("Screens/HUD/StoreButton");
  f.h.RunFrames(2);
  EXPECT_FALSE(f.Shown("Screens/Store"));
  f.h.RunSeconds(2.5);
  auto* end = f.Get<UILevelEnd>("Screens/LevelEnd");
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->sceneObject().activeInHierarchy()) << "the finish still opens the completed screen";
}

// Presses Back before each frame of the finish, so a press at any moment of it would show up as a
// lost scene or a missing payment. Goods 1 and decal 1 match the request and nothing is painted,
// which makes two matches: rate 1, 55 coins.
TEST_F(Workshop, TheBackKeyWaitsForTheFinish) {
  Open(1, 5, 1);
  const int coins = f.game->coin();
  ASSERT_TRUE(f.h.Tap(kCtl + "GoodsList/Item1"));
  ToStep(3);
  // The decal items are shifted by one because Item0 means no decal, so Item2 is the requested
  // decal 1.
  ASSERT_TRUE(f.h.Tap(kCtl + "DecalList/Item2"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  // The loop ends at the completed line or after 150 frames, so a finish that never completes
  // fails the assertion below instead of hanging the test.
  for (int frame = 0; frame < 150 && !f.h.Logged("Level completed"); ++frame) {
    Input::Feed(InputEvent{InputEvent::Kind::Key, {0, 0}, Key::Back});
    f.h.RunFrames(1);
  }
  ASSERT_TRUE(f.h.Logged("Level completed: rate 1, pay 55 coins"));
  EXPECT_EQ(f.contentName(), "Level1") << "the finish ran to its completed screen";
  EXPECT_EQ(f.game->coin(), coins + 55);
  f.h.RunFrames(2);
  auto* end = f.Get<UILevelEnd>("Screens/LevelEnd");
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->sceneObject().activeInHierarchy());
  // With the completed screen open, Back works again and leaves for the title. The balance is
  // compared once more since leaving must not pay a second time.
  Input::Feed(InputEvent{InputEvent::Kind::Key, {0, 0}, Key::Back});
  ASSERT_TRUE(f.h.WaitForScene("UI"));
  EXPECT_EQ(f.game->coin(), coins + 55) << "paid once";
}

// The flags say whether the player picks the requested part or a wrong one. In the table the rate
// is the number of matches less one, but not below 0, and the pay is 30 coins plus 25 for each
// rate: three matches give rate 2 and 80 coins.
struct RatingCase {
  bool goods, color, decal;
  int rate, pay;
};
struct WorkshopRating : Workshop, ::testing::WithParamInterface<RatingCase> {};

TEST_P(WorkshopRating, PaysByTheRatingTable) {
  const RatingCase c = GetParam();
  Open(/*goodsRan*/ 1, /*colorRan*/ 5, /*decalRan*/ 1);
  // Goods 1 is requested, so Item0 is the wrong choice; likewise color 4 below stands for a wrong
  // color and Item1, which is decal 0, for a wrong decal.
  ASSERT_TRUE(f.h.Tap(kCtl + (c.goods ? "GoodsList/Item1" : "GoodsList/Item0")));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + (c.color ? "SprayList/Content/Item5" : "SprayList/Content/Item4")));
  Stroke();
  // Two taps pass over the pen step unused, so the spray stroke alone decides the color.
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + (c.decal ? "DecalList/Item2" : "DecalList/Item1")));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  EXPECT_FALSE(f.Shown("Canvas/Safe/Controls")) << "the finish hides the controls";
  EXPECT_TRUE(f.Shown("Canvas/Safe/EndEffect"));
  f.h.RunSeconds(2.5);
  auto* end = f.Get<UILevelEnd>("Screens/LevelEnd");
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->sceneObject().activeInHierarchy());
  EXPECT_EQ(end->rate, c.rate);
  EXPECT_EQ(end->leveMoney, c.pay);
  ASSERT_NE(end->screenShot, nullptr);
  EXPECT_EQ(end->screenShot->width(), 573);
  EXPECT_EQ(end->screenShot->height(), 614);
  EXPECT_TRUE(f.h.Logged(fmt::format("Level completed: rate {}, pay {} coins", c.rate, c.pay)));
  EXPECT_NEAR(Camera::main()->transform().position().y - level->goods->transform().position().y, 2.0f, 1e-3) << "the photo is taken 2 above the goods";
}

// No match and a single match both give rate 0, so the first two rows differ in input but not in
// pay. The two rows with rate 1 reach it through different pairs of matches.
INSTANTIATE_TEST_SUITE_P(Flags, WorkshopRating,
                         ::testing::Values(RatingCase{false, false, false, 0, 30}, RatingCase{true, false, false, 0, 30},
                                           RatingCase{true, true, false, 1, 55}, RatingCase{false, true, true, 1, 55},
                                           RatingCase{true, true, true, 2, 80}));

TEST_F(Workshop, UndoRestoresTheExactPixels) {
  Open();
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  const std::vector<uint8_t> before = Pixels();
  Stroke();
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_NE(painted, before) << "the stroke painted";
  // This stroke lies within the span of the first one, so its undo has to bring back the paint
  // underneath and not just clear the area.
  Stroke(30);
  ASSERT_TRUE(f.h.Tap(kCtl + "UndoButton"));
  EXPECT_EQ(Pixels(), painted) << "undo takes back only the last stroke";
  ASSERT_TRUE(f.h.Tap(kCtl + "UndoButton"));
  EXPECT_EQ(Pixels(), before);
  // Both strokes are gone by now; a tap on an empty history must leave the canvas as it is.
  ASSERT_TRUE(f.h.Tap(kCtl + "UndoButton"));
  EXPECT_EQ(Pixels(), before) << "nothing left to undo";
}

// Paints one stroke more than the history holds. The oldest entry is then dropped, which means its
// paint can no longer be undone and stays on the goods.
TEST_F(Workshop, KeepsTheLastTwentyStrokes) {
  Open();
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  std::vector<std::vector<uint8_t>> states{Pixels()};
  for (int i = 0; i < 21; ++i) {
    // Half the length grows from 10 to 50 pixels, so each stroke reaches past the one before it
    // and the saved states can be told apart.
    Stroke(10 + 2 * i);
    states.push_back(Pixels());
  }
  EXPECT_EQ(level->history->size(), StrokeHistory::kMaxStrokes);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(f.h.Tap(kCtl + "UndoButton"));
  // states[0] is the blank canvas and states[i] the canvas after i strokes, so twenty undos from
  // states[21] end at states[1], not at the blank one.
  EXPECT_EQ(Pixels(), states[1]) << "the oldest stroke was dropped; the other twenty came off";
  EXPECT_EQ(level->history->size(), 0);
}

// Checks that the bar's ratio sets the camera height as the base height plus the ratio times the
// range: 0.5 at the start, 1 at the top.
TEST_F(Workshop, CameraBarsAndTheRotationDrag) {
  Open();
  auto* bar = f.Get<LineBar>(std::string(kCtl) + "CameraY");
  ASSERT_NE(bar, nullptr);
  const Vector3 start = Camera::main()->transform().position();
  EXPECT_NEAR(bar->ratio(), 0.5f, 1e-3f);
  EXPECT_NEAR(start.y, level->cameraPos.y + 0.5f * level->m_cameraYDistance, 1e-4f) << "the block starts in the middle";
  // Hold the block and pull far above the bar: it stops at the top.
  const std::optional<Vector2> block = f.h.Locate(kCtl + "CameraY/Block");
  ASSERT_TRUE(block);
  ASSERT_TRUE(f.h.finger().Down(*block));
  // Window y grows downward, so subtracting 2000 pulls upward, far off the bar. The ratio must be
  // clamped to 1 and not run past it.
  ASSERT_TRUE(f.h.finger().Move(*block - Vector2(0, 2000)));
  EXPECT_FLOAT_EQ(bar->ratio(), 1);
  EXPECT_NEAR(Camera::main()->transform().position().y, level->cameraPos.y + level->m_cameraYDistance, 1e-4f);
  ASSERT_TRUE(f.h.finger().Up(*block - Vector2(0, 2000)));
  EXPECT_FALSE(bar->isDown) << "the release reaches the block wherever it happens";

  // Zero depth is absolute: z = 0 whatever the start.
  level->CameraZScroll(0);
  EXPECT_FLOAT_EQ(Camera::main()->transform().position().z, 0);

  // A drag of +100 pixels in one frame of 1/60 s turns the goods by -100 / 60 * 10 degrees.
  const std::optional<Vector2> area = f.h.Locate(kCtl + "RotateArea");
  ASSERT_TRUE(area);
  const float yaw = level->goods->transform().eulerAngles().y;
  ASSERT_TRUE(f.h.Drag({At(*area), At(*area + Vector2(100, 0))}, 1));
  // Euler angles may wrap, so the plain difference can be off by a full turn. The remainder brings
  // it into -180 to 180: a turn read as 343.33 becomes -16.67, the value expected below.
  const float turned = std::remainder(level->goods->transform().eulerAngles().y - yaw, 360.0f);
  EXPECT_NEAR(turned, -100.0f / 60.0f * 10.0f, 0.05f);
}

// Takes the goods away and then calls what would place a decal on them. Getting through both calls
// without a crash is the main check; the step must still change.
TEST_F(Workshop, ADecalBeforeAnyGoodsDoesNothing) {
  Open();
  level->goods = nullptr;
  level->SelectedDecal(1);
  level->setStep(3);
  EXPECT_EQ(level->step(), 3);
}

TEST_F(Workshop, SwitchingGoodsKeepsEachOnesPaint) {
  Open(1, 5, 1);
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  Stroke();
  // A switch hides the old goods but does not destroy them, so this raw pointer and its canvas can
  // still be read after the other item is tapped.
  Goods* first = level->goods.get();
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_TRUE(f.h.Tap(kCtl + "PrevButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "GoodsList/Item1"));
  EXPECT_NE(level->goods.get(), first);
  EXPECT_FALSE(first->sceneObject().activeSelf());
  auto t = first->canvas()->paintTexture();
  EXPECT_EQ(std::memcmp(t->rawData(), painted.data(), painted.size()), 0);
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

// One thing a player does in the workshop; the request is goods 1, color 5, decal 1.
struct Act {
  // The enumerators are scoped to Act, so Act::Goods does not clash with the class Goods.
  enum Kind { Goods, Spray, Pen, Decal, Undo, Reset } kind;
  int number{0};  // goods, palette index or decal number (-1: no decal)
  float reach{60};  // half the stroke's length in pixels
};
// The acts run in the order given, and that order is often the point of a case. The name becomes
// part of the gtest name, so it has to be unique and made of letters and digits.
struct RatingRun {
  const char* name;
  std::vector<Act> acts;
  const char* rating;  // the rating line; "#" stands for a share the test does not pin
  int rate;
};
struct WorkshopResult : Workshop, ::testing::WithParamInterface<RatingRun> {
  // Walks to the step an act needs before doing it, so a case may list acts in any order, even
  // going back to the goods after painting.
  void Do(const Act& a) {
    switch (a.kind) {
      case Act::Goods:
        ToStep(0);
        ASSERT_TRUE(f.h.Tap(kCtl + "GoodsList/Item" + std::to_string(a.number)));
        break;
      case Act::Spray:
      case Act::Pen:
        ToStep(a.kind == Act::Spray ? 1 : 2);
        ASSERT_TRUE(f.h.Tap(kCtl + (a.kind == Act::Spray ? "SprayList" : "PenList") + "/Content/Item" + std::to_string(a.number)));
        Stroke(a.reach);
        break;
      case Act::Decal:
        ToStep(3);
        ASSERT_TRUE(f.h.Tap(kCtl + "DecalList/Item" + std::to_string(a.number + 1)));
        break;
      case Act::Undo:
      case Act::Reset:
        // Undo and Reset are offered on both painting steps, so the step changes only when the
        // scene is on neither. An undo straight after a pen stroke stays on the pen step.
        if (level->step() != 1 && level->step() != 2) ToStep(1);
        ASSERT_TRUE(f.h.Tap(kCtl + (a.kind == Act::Undo ? "UndoButton" : "ResetButton")));
        if (a.kind == Act::Reset) {
          ASSERT_TRUE(f.h.Tap("Screens/ResetConfirm/Card/Yes"));  // a reset asks first
        }
        break;
    }
  }
};

TEST_P(WorkshopResult, RatesWhatThePlayerMade) {
  const RatingRun& run = GetParam();
  Open(/*goodsRan*/ 1, /*colorRan*/ 5, /*decalRan*/ 1);
  const int coins = f.game->coin();
  // A failed ASSERT inside Do returns from Do alone; this wrapper ends the test too, so later acts
  // don't run on a broken state.
  for (const Act& a : run.acts) ASSERT_NO_FATAL_FAILURE(Do(a));
  ToStep(3);
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  std::string rating;
  // Keeps the last rating line in the log, the one this finish wrote.
  for (const LogLine& l : Log::Lines())
    if (l.text.starts_with("Rating: ")) rating = l.text;
  const std::string want = run.rating;
  const size_t hash = want.find('#');
  if (hash == std::string::npos) {
    EXPECT_EQ(rating, want);
  } else {
    // The pattern holds one character, the hash, where the share goes, so a longer line means a
    // share of at least two digits. It also keeps the compared head and tail from overlapping.
    ASSERT_GT(rating.size(), want.size()) << rating;
    EXPECT_TRUE(rating.starts_with(want.substr(0, hash)) && rating.ends_with(want.substr(hash + 1))) << rating;
  }
  const int pay = Level::PayOf(run.rate);
  const std::string completed = fmt::format("Level completed: rate {}, pay {} coins", run.rate, pay);
  // The balance is read right after the wait, with no further frame run, so a payment made later
  // than the log line would fail.
  ASSERT_TRUE(f.h.WaitForLog(completed));
  EXPECT_EQ(f.game->coin(), coins + pay) << "paid in the frame of the completed line";
  f.h.RunSeconds(1);
  EXPECT_EQ(f.game->coin(), coins + pay) << "and only then";
}

using K = Act::Kind;
// Paint, decal and undo history belong to the goods they were made on, and the goods shown at the
// finish are the ones rated. In UndoComesBackWithItsGoods, goods 0 gets color 4, yet the undo
// after returning to goods 1 removes the color 5 stroke there, so the share is 0. In the mixed
// cases an 80-pixel reach against 20 decides which color covers most.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkshopResult,
    ::testing::Values(
        RatingRun{"SprayInTheColor", {{K::Goods, 1}, {K::Spray, 5}, {K::Decal, 1}}, "Rating: goods 1 yes, color 5 yes (share 100 %), decal 1 yes", 2},
        RatingRun{"PenInTheColor", {{K::Goods, 1}, {K::Pen, 5}, {K::Decal, 1}}, "Rating: goods 1 yes, color 5 yes (share 100 %), decal 1 yes", 2},
        RatingRun{"NothingPainted", {{K::Goods, 1}, {K::Decal, 1}}, "Rating: goods 1 yes, color 5 no (share 0 %), decal 1 yes", 1},
        RatingRun{"MixedTheColorMost",
                  {{K::Goods, 1}, {K::Spray, 5, 80}, {K::Pen, 4, 20}, {K::Decal, 1}},
                  "Rating: goods 1 yes, color 5 yes (share # %), decal 1 yes",
                  2},
        RatingRun{"MixedAnotherColorMost",
                  {{K::Goods, 1}, {K::Spray, 4, 80}, {K::Pen, 5, 20}, {K::Decal, 1}},
                  "Rating: goods 1 yes, color 5 no (share # %), decal 1 yes",
                  1},
        RatingRun{"WrongGoodsPaintedThenSwitched",
                  {{K::Goods, 0}, {K::Spray, 5}, {K::Goods, 1}, {K::Decal, 1}},
                  "Rating: goods 1 yes, color 5 no (share 0 %), decal 1 yes",
                  1},
        RatingRun{"PaintedThenSwitchedToTheWrongGoods",
                  {{K::Goods, 1}, {K::Spray, 5}, {K::Decal, 1}, {K::Goods, 0}},
                  "Rating: goods 1 no, color 5 no (share 0 %), decal 1 no",
                  0},
        RatingRun{"DecalOnTheOtherGoods",
                  {{K::Goods, 0}, {K::Decal, 1}, {K::Goods, 1}, {K::Spray, 5}},
                  "Rating: goods 1 yes, color 5 yes (share 100 %), decal 1 no",
                  1},
        RatingRun{"UndoAfterASwitchLeavesTheShownGoods",
                  {{K::Goods, 1}, {K::Spray, 5}, {K::Goods, 0}, {K::Undo}, {K::Goods, 1}, {K::Decal, 1}},
                  "Rating: goods 1 yes, color 5 yes (share 100 %), decal 1 yes",
                  2},
        RatingRun{"UndoComesBackWithItsGoods",
                  {{K::Goods, 1}, {K::Spray, 5}, {K::Goods, 0}, {K::Spray, 4}, {K::Goods, 1}, {K::Undo}, {K::Decal, 1}},
                  "Rating: goods 1 yes, color 5 no (share 0 %), decal 1 yes",
                  1},
        RatingRun{"ResetClearsTheColor",
                  {{K::Goods, 1}, {K::Spray, 5}, {K::Reset}, {K::Decal, 1}},
                  "Rating: goods 1 yes, color 5 no (share 0 %), decal 1 yes",
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp
