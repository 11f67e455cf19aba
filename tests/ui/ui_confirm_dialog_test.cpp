// The questions before work is lost, answered through the real buttons and the back key: a reset
// in the dress-up level and on the title, and leaving a level with paint on it.
#include "ui/ui_confirm_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/level_fixture.h"
#include "levels/level0.h"
#include "levels/player.h"
#include "levels/player_status.h"
#include "platform/paint/paint_canvas.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "ui/house_ad_watch.h"

namespace sp {
namespace {

const std::string kCtl = "Canvas/Safe/Controls/";

// Open has to run before Stroke or Pixels, since both dereference body. The last test works on the
// title and does without it.
struct Questions : ::testing::Test {
  test::LevelFixture f;
  Level0* level{nullptr};
  Renderer* body{nullptr};

  // May run again in one test after the level was left: it looks up level and body anew, because
  // the earlier pointers belonged to the scene that was left.
  void Open() {
    ASSERT_TRUE(f.Start(0, false)) << f.h.error();
    level = f.Get<Level0>("Level0");
    ASSERT_NE(level, nullptr);
    body = level->player->player()->bodyRenderer();
  }
  // Drags 80 units across, from 60 left to 20 right of the body's centre. The centre is projected
  // through the camera and turned into window coordinates, so the stroke follows the body wherever
  // it appears on the screen.
  void Stroke() {
    const Vector3 s = Camera::main()->WorldToScreenPoint(body->bounds().center);
    const Vector2 p = WindowPoint({s.x, s.y});
    f.h.Drag({At(p.x - 60, p.y + 40), At(p.x + 20, p.y + 40)}, 8);
    f.h.RunFrames(1);
  }
  // Copies the bytes out of the paint texture, so a snapshot keeps its content while later strokes
  // change the texture. Comparing two snapshots covers the whole texture, not just the stroke.
  std::vector<uint8_t> Pixels() const {
    auto t = body->GetComponent<PaintCanvas>()->paintTexture();
    return std::vector<uint8_t>(t->rawData(), t->rawData() + t->rawSize());
  }
  bool TitleLoading() const { return App::instance()->sceneLoader()->sceneObject().activeSelf() || f.contentName() == "UI"; }
};

TEST_F(Questions, ResetPaintAsksAndOnlyResetClearsIt) {
  Open();
  // Taken before the first stroke. Reset is measured against it, so it must bring back exactly
  // these bytes and not merely remove some paint.
  const std::vector<uint8_t> clean = Pixels();
  Stroke();
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_NE(painted, clean);

  ASSERT_TRUE(f.h.Tap(kCtl + "ResetButton"));
  ASSERT_TRUE(f.h.WaitFor("Screens/ResetConfirm/Card/No", Reach::Interactable));
  EXPECT_EQ(Pixels(), painted) << "nothing is reset before the answer";
  ASSERT_TRUE(f.h.Tap("Screens/ResetConfirm/Card/No"));
  f.h.RunFrames(1);
  EXPECT_FALSE(f.Shown("Screens/ResetConfirm"));
  EXPECT_EQ(Pixels(), painted) << "Cancel keeps the paint";

  // The dialog's veil takes the taps: a stroke over it paints nothing.
  ASSERT_TRUE(f.h.Tap(kCtl + "ResetButton"));
  ASSERT_TRUE(f.h.WaitFor("Screens/ResetConfirm/Card/Yes", Reach::Interactable));
  // The same stroke that changed the pixels above, so an unchanged texture here is due to the open
  // dialog and not to a drag that missed the body.
  Stroke();
  EXPECT_EQ(Pixels(), painted) << "no paint through the question";
  ASSERT_TRUE(f.h.Tap("Screens/ResetConfirm/Card/Yes"));
  f.h.RunFrames(1);
  EXPECT_EQ(Pixels(), clean) << "Reset clears it";
  Stroke();
  EXPECT_NE(Pixels(), clean) << "painting works again after the answer";
}

TEST_F(Questions, BackClosesTheTipThenAsksBeforeLeavingPaintStayKeepsLeaveGoesToTheTitle) {
  Open();
  // Nothing has been painted yet, so this press leaves for the title directly, and the level is
  // opened a second time below.
  test::PressBack(f.h);
  EXPECT_FALSE(f.Shown("Screens/LeaveConfirm")) << "no paint: no question";
  ASSERT_TRUE(f.Settle());
  ASSERT_EQ(f.contentName(), "UI");

  Open();
  const std::vector<uint8_t> clean = Pixels();
  Stroke();
  const std::vector<uint8_t> painted = Pixels();
  ASSERT_NE(painted, clean);
  // Raised by hand over a painted level, so the next press has two things it could do: close the
  // tip or ask about the paint.
  level->m_tips->SetActive(true);
  test::PressBack(f.h);
  EXPECT_FALSE(level->m_tips->activeSelf()) << "the tip closes first";
  EXPECT_FALSE(f.Shown("Screens/LeaveConfirm"));

  test::PressBack(f.h);
  ASSERT_TRUE(f.h.WaitFor("Screens/LeaveConfirm/Card/No", Reach::Interactable));
  // Answers the open question as No would. The press after it asks again, so that the No button
  // itself can be tapped as well.
  test::PressBack(f.h);
  EXPECT_FALSE(f.Shown("Screens/LeaveConfirm")) << "back on the question stays";
  test::PressBack(f.h);
  ASSERT_TRUE(f.h.Tap("Screens/LeaveConfirm/Card/No"));
  f.h.RunFrames(2);
  EXPECT_EQ(f.contentName(), "Level0");
  // The title was never loaded in between, so this is still the same body and texture that Stroke
  // painted.
  EXPECT_EQ(Pixels(), painted) << "Stay keeps the paint";

  test::PressBack(f.h);
  ASSERT_TRUE(f.h.Tap("Screens/LeaveConfirm/Card/Yes"));
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.contentName(), "UI") << "Leave goes to the title";
}

TEST_F(Questions, ResetTheLookOnTheTitleAsksFirst) {
  ASSERT_TRUE(f.h.started()) << f.h.error();
  ASSERT_TRUE(f.Settle());
  Game* game = App::instance()->game();
  // The look lives in the game object, not in a level. A neck decoration and a small red skin are
  // set before ToTitle, so the title that loads has a look to lose.
  game->setCurNeckDecorationIndex(1);
  game->setCurSkinTexture([] {
    auto t = Texture::Create(4, 4);
    t->Fill(Color(1, 0, 0, 1));
    return t;
  }());
  game->ToTitle();
  ASSERT_TRUE(f.Settle());

  ASSERT_TRUE(f.h.Tap("Title/Reset"));
  ASSERT_TRUE(f.h.WaitFor("Screens/ResetConfirm/Card/No", Reach::Interactable));
  ASSERT_TRUE(f.h.Tap("Screens/ResetConfirm/Card/No"));
  f.h.RunFrames(2);
  EXPECT_EQ(game->curNeckDecorationIndex(), 1) << "Cancel keeps the look";

  ASSERT_TRUE(f.h.Tap("Title/Reset"));
  ASSERT_TRUE(f.h.Tap("Screens/ResetConfirm/Card/Yes"));
  f.h.RunFrames(2);
  EXPECT_EQ(game->curNeckDecorationIndex(), -1) << "Reset resets it";
}

}  // namespace
}  // namespace sp
