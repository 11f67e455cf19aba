// The dress-up level played through its real scene: the step table both ways, the one-time tip,
// what reset touches in each step, and the saved look.
#include <gtest/gtest.h>

#include "common/level_fixture.h"
#include "levels/level0.h"
#include "levels/player.h"
#include "levels/player_status.h"
#include "painting/mouse_painter.h"
#include "platform/paint/paint_canvas.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/storage/preferences.h"

namespace sp {
namespace {

const std::string kCtl = "Canvas/Safe/Controls/";

// The level and model pointers lead into the loaded scene. Open sets them, and a test that creates
// the level again has to fetch them anew before using them.
struct DressUp : ::testing::Test {
  test::LevelFixture f;
  Level0* level{nullptr};
  Player* model{nullptr};

  void Open() {
    ASSERT_TRUE(f.Start(0, false)) << f.h.error();
    ASSERT_EQ(f.contentName(), "Level0");
    level = f.Get<Level0>("Level0");
    ASSERT_NE(level, nullptr);
    model = level->player->player();
    ASSERT_NE(model, nullptr);
  }
  bool Shown(const std::string& under) const { return f.Shown(std::string(kCtl) + under); }
  // The stroke passes beside the projected centre of the bounds: with the centre at (300, 200) it
  // runs from (240, 240) to (320, 240). The renderer must be in view and able to take paint in the
  // current step, or nothing changes.
  void StrokeOn(Renderer* r) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(r->bounds().center);
    const Vector2 p = WindowPoint({s.x, s.y});
    f.h.Drag({At(p.x - 60, p.y + 40), At(p.x + 20, p.y + 40)}, 8);
    f.h.RunFrames(1);
  }
  // The bytes are copied because painting changes the texture in place; a kept pointer would show
  // the new pixels on both sides of a comparison.
  static std::vector<uint8_t> Pixels(Renderer* r) {
    auto t = r->GetComponent<PaintCanvas>()->paintTexture();
    return std::vector<uint8_t>(t->rawData(), t->rawData() + t->rawSize());
  }
  bool Collides(Renderer* r) const { return r->GetComponent<MeshCollider>()->enabled(); }
};

TEST_F(DressUp, StepTableForwardsAndBackwards) {
  Open();
  // Fresh install: no decoration saved; choose one of each so the table can show them.
  struct Row {
    int step;
    // Painter is whether the mouse painter is enabled, while the list and button fields say what
    // is on screen. The last field covers two checks: while decorations take paint, the body's
    // collider must be off.
    bool painter, spray, pen, neckList, headList, reset, prev, neckShown, headShown, decorationsTakePaint;
    // A size of 0 means the brush is not checked, as in the two steps where the painter is off.
    float size;
  };
  // Steps 0 and 1 paint the body with spray and pen, 2 and 3 choose the neck and head decoration,
  // and 4 and 5 repeat spray and pen on the decorations. The brush sizes repeat with them: 0.03
  // for spray, 0.005 for pen.
  const Row rows[] = {
      {0, true, true, false, false, false, true, false, false, false, false, 0.03f},
      {1, true, false, true, false, false, true, true, false, false, false, 0.005f},
      {2, false, false, false, true, false, false, true, true, false, false, 0},
      {3, false, false, false, false, true, false, true, true, true, false, 0},
      {4, true, true, false, false, false, true, true, true, true, true, 0.03f},
      {5, true, false, true, false, false, true, true, true, true, true, 0.005f},
  };
  auto check = [&](const Row& r, const char* way) {
    // The trace adds the direction and step to each failure, since the same row is checked on the
    // way there and back.
    SCOPED_TRACE(testing::Message() << way << " step " << r.step);
    EXPECT_EQ(level->step(), r.step);
    f.ExpectControls(level->mousePainter->enabled(), r.painter, r.spray, r.pen, r.reset, r.prev);
    EXPECT_EQ(Shown("NeckList"), r.neckList);
    EXPECT_EQ(Shown("HeadList"), r.headList);
    // Renderer indices are one below the list entries because entry 0 means no decoration:
    // NeckList/Item1 is neck 0 and HeadList/Item2 is head 1.
    EXPECT_EQ(model->neckRenderer(0)->sceneObject().activeInHierarchy(), r.neckShown);
    EXPECT_EQ(model->headRenderer(1)->sceneObject().activeInHierarchy(), r.headShown);
    EXPECT_EQ(model->decorationPaintEnable(), r.decorationsTakePaint);
    EXPECT_EQ(Collides(model->bodyRenderer()), !r.decorationsTakePaint);
    if (r.size > 0) { EXPECT_FLOAT_EQ(level->mousePainter->brush.scale, r.size); }
  };
  check(rows[0], "start");
  for (int i = 1; i < 6; ++i) {
    ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
    // Each choice is made before the row is checked, because the row expects that decoration to be
    // visible already.
    if (i == 2) { ASSERT_TRUE(f.h.Tap(kCtl + "NeckList/Item1")); }
    if (i == 3) { ASSERT_TRUE(f.h.Tap(kCtl + "HeadList/Item2")); }
    // The first arrival at step 4 opens the tip, which is closed before the controls are checked.
    if (i == 4) { ASSERT_TRUE(f.h.Tap(kCtl + "Tips/Close")); }
    check(rows[i], "forwards");
  }
  EXPECT_TRUE(Collides(model->neckRenderer(0))) << "the shown decorations take paint from step 4";
  // Going back starts at 4 because the first loop ended on 5. The same rows must hold, so a chosen
  // decoration is hidden again in the steps before its own.
  for (int i = 4; i >= 0; --i) {
    ASSERT_TRUE(f.h.Tap(kCtl + "PrevButton"));
    check(rows[i], "backwards");
  }
}

TEST_F(DressUp, TipShowsOnceOnTheFirstVisitOfStep4) {
  Open();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  EXPECT_TRUE(Shown("Tips"));
  // The flag is already stored while the tip is still open, so it does not depend on the tip being
  // closed.
  EXPECT_EQ(f.h.prefs().GetInt("brushTips", 0), 1);
  ASSERT_TRUE(f.h.Tap(kCtl + "Tips/Close"));
  EXPECT_FALSE(Shown("Tips"));
  // Leaving step 4 and coming back is a second visit within the same level, which must not bring
  // the tip back.
  ASSERT_TRUE(f.h.Tap(kCtl + "PrevButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  EXPECT_FALSE(Shown("Tips"));
}

TEST_F(DressUp, ResetTouchesOnlyThePaintOfItsStep) {
  Open();
  // The starting pixels are the measure for a full reset, and the painted ones taken next show
  // whether a reset in another step touched the skin.
  const auto skinAtLoad = Pixels(model->bodyRenderer());
  StrokeOn(model->bodyRenderer());
  const auto skinPainted = Pixels(model->bodyRenderer());
  ASSERT_NE(skinPainted, skinAtLoad);
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NeckList/Item1"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "Tips/Close"));
  Renderer* neck = model->neckRenderer(0);
  // This is taken after step 4 is reached, so it holds the scarf as it looks just before its first
  // stroke.
  const auto neckAtLoad = Pixels(neck);
  StrokeOn(neck);
  ASSERT_NE(Pixels(neck), neckAtLoad) << "the stroke reached the scarf";
  ASSERT_TRUE(f.h.Tap(kCtl + "ResetButton"));
  ASSERT_TRUE(f.h.Tap("Screens/ResetConfirm/Card/Yes"));  // a reset asks first
  EXPECT_EQ(Pixels(neck), neckAtLoad);
  EXPECT_EQ(Pixels(model->bodyRenderer()), skinPainted) << "step 4 reset leaves the skin";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.h.Tap(kCtl + "PrevButton"));
  ASSERT_EQ(level->step(), 1);
  EXPECT_FALSE(neck->sceneObject().activeInHierarchy());
  ASSERT_TRUE(f.h.Tap(kCtl + "ResetButton"));
  ASSERT_TRUE(f.h.Tap("Screens/ResetConfirm/Card/Yes"));  // a reset asks first
  // The stroke was made with the spray in step 0, yet the reset in step 1 removes it: both steps
  // work on the same body paint.
  EXPECT_EQ(Pixels(model->bodyRenderer()), skinAtLoad);
}

TEST_F(DressUp, FinishingSavesTheLookAndReturnsToTheTitle) {
  Open();
  StrokeOn(model->bodyRenderer());
  const auto skin = Pixels(model->bodyRenderer());
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));  // no neck decoration: entry 0 stays chosen
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "HeadList/Item2"));
  // Three taps lead from step 3 to 4, to 5 and out of the level; the first of them brings up the
  // tip.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
    if (i == 0) { ASSERT_TRUE(f.h.Tap(kCtl + "Tips/Close")); }
  }
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.contentName(), "UI");
  // The saved index counts decorations and not entries, so entry 0 is stored as -1 and
  // HeadList/Item2 as 1.
  EXPECT_EQ(f.game->curNeckDecorationIndex(), -1);
  EXPECT_EQ(f.game->curHeadDecorationIndex(), 1);
  EXPECT_EQ(f.game->curNeckDecorationTexture(), nullptr);
  auto saved = f.game->curSkinTexture();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(saved->rawData(), saved->rawData() + saved->rawSize()), skin);

  // The next visit wears it.
  f.game->CreateLevel(false);
  ASSERT_TRUE(f.Settle());
  // Creating the level again loaded a new scene, so both pointers are looked up again.
  level = f.Get<Level0>("Level0");
  model = level->player->player();
  EXPECT_EQ(Pixels(model->bodyRenderer()), skin);
  EXPECT_EQ(model->curHeadDecorationIndex, 1);
}

TEST_F(DressUp, AStoredDecorationBeyondTheSetReadsAsNone) {
  ASSERT_TRUE(f.h.started());
  // Open is not used here because the bad index must be in the store before the level is created.
  // The game pointer is therefore set by hand.
  f.game = App::instance()->game();
  ASSERT_TRUE(f.Settle());
  f.h.prefs().SetInt("neckDecorationIndex0", 9);
  f.game->gameLevel = 0;
  f.game->CreateLevel(false);
  ASSERT_TRUE(f.Settle());
  level = f.Get<Level0>("Level0");
  ASSERT_NE(level, nullptr);
  // An index beyond the set must neither reach the renderers nor be cut down to the last
  // decoration; it reads as -1, and the log names the stored value.
  EXPECT_EQ(level->player->player()->curNeckDecorationIndex, -1);
  EXPECT_TRUE(f.h.Logged("Saved neck decoration 9"));
}

// Decorations are baked smaller than they once were; a look saved at the old size still wears,
// and takes paint, at the size it was saved.
TEST_F(DressUp, AHeadDecorationSavedAtTheOldSizeStillWears) {
  Open();
  auto old = Texture::Create(512, 512);
  old->Fill(Color(0.2f, 0.7f, 0.3f, 1));
  // A single red pixel off the centre makes the comparison sharp: scaling or flipping the texture
  // on its way through the store would blur or move it.
  old->SetPixel(300, 100, Color(1, 0, 0, 1));
  const std::vector<uint8_t> oldPixels(old->rawData(), old->rawData() + old->rawSize());
  f.game->SaveHeadDecoration(1, old);
  f.h.RunFrames(2);  // the save is written at the end of the frame

  f.game->CreateLevel(false);
  ASSERT_TRUE(f.Settle());
  level = f.Get<Level0>("Level0");
  model = level->player->player();
  ASSERT_EQ(model->curHeadDecorationIndex, 1);
  Renderer* head = model->headRenderer(1);
  ASSERT_NE(head, nullptr);
  auto worn = head->GetComponent<PaintCanvas>()->paintTexture();
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->width(), 512);
  EXPECT_EQ(std::vector<uint8_t>(worn->rawData(), worn->rawData() + worn->rawSize()), oldPixels);
  PaintBrush brush;
  brush.brushTexture = Texture::Create(8, 8);
  brush.brushTexture->Fill(Color(1, 1, 1, 1));
  brush.scale = 0.05f;
  brush.color = Color(0, 0, 1, 1);
  PaintCanvas* canvas = head->GetComponent<PaintCanvas>();
  const IslandMap* islands = canvas->islands();
  ASSERT_NE(islands, nullptr);
  // A negative x means that no spot has been found yet; it ends both loops as soon as one is.
  Vector2 on(-1, -1);
  // Every fourth texel is tried until one belongs to an island of the mesh. Half a texel is added
  // to hit its centre, so x = 100 becomes 100.5 / 512, about 0.196.
  for (int y = 0; y < 512 && on.x < 0; y += 4)
    for (int x = 0; x < 512 && on.x < 0; x += 4)
      if (islands->IslandAt(x, y) >= 0) on = Vector2((float(x) + 0.5f) / 512, (float(y) + 0.5f) / 512);
  ASSERT_GE(on.x, 0) << "the decoration's mesh lies in the saved texture";
  EXPECT_TRUE(canvas->PaintDirectUV(brush, on));
}

}  // namespace
}  // namespace sp
