// What a player sees at each step, as headless screenshots (kept in SPRAYSHOP_SHOT_DIR when set),
// and paint landing where the visible tool's tip points.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/level_fixture.h"
#include "levels/goods.h"
#include "levels/level0.h"
#include "levels/level1.h"
#include "levels/level_sold_cg.h"
#include "levels/player.h"
#include "levels/player_status.h"
#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "platform/paint/paint_canvas.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace sp {
namespace {

// Walks the workshop, the dress-up level and the sale scene step by step, saving a screenshot at
// each stop. Shot runs a frame and saves under a path built from the environment settings. In the
// two painting levels the tests also hold a tool still, take the point its tip shows on screen,
// cast a ray through it and compare the canvas color there with the chosen palette color. The
// pictures themselves are not compared with anything; a test fails on them only when saving fails.
constexpr const char* kCtl = "Canvas/Safe/Controls/";

// SPRAYSHOP_SHOT_LANG=zh plays the same steps in Chinese, its pictures named with "_zh".
std::string ShotLang() {
  // An unset variable and an empty one both fall back to English.
  const char* lang = std::getenv("SPRAYSHOP_SHOT_LANG");
  return lang && *lang ? lang : "en";
}

HarnessOptions ShotRun() {
  HarnessOptions o;
  o.lang = ShotLang();
  return o;
}

// Without a directory setting the pictures go to the run's own data directory. English names get
// no suffix: with zh, level1_settings becomes level1_settings_zh.png, so both languages can share
// a directory.
std::string ShotPath(const test::LevelFixture& f, const std::string& name) {
  const char* dir = std::getenv("SPRAYSHOP_SHOT_DIR");
  const std::string suffix = ShotLang() == "en" ? "" : "_" + ShotLang();
  return (dir ? std::string(dir) : f.h.dataDir()) + "/" + name + suffix + ".png";
}

void Shot(test::LevelFixture& f, const std::string& name) {
  // Runs a frame first so that the picture shows the effect of the last tap.
  f.h.RunFrames(1);
  EXPECT_TRUE(f.h.Screenshot(ShotPath(f, name))) << name;
}

// Opens a HUD dialog, takes its picture and closes it again.
void DialogShot(test::LevelFixture& f, const std::string& open, const std::string& name, const std::string& close) {
  // The dialog is closed again so that it does not cover the controls the next step taps. Callers
  // wrap this in ASSERT_NO_FATAL_FAILURE, since an ASSERT here returns from this helper alone.
  ASSERT_TRUE(f.h.Tap(open));
  Shot(f, name);
  ASSERT_TRUE(f.h.Tap(close));
}

// Holds the pointer still at `at` so the tool's tip rests on one point, then returns that tip.
Vector2 HoldStill(test::LevelFixture& f, ColorBrush* tool, Vector2 at) {
  // The tip is not where the pointer is, and it is read after five frames so the tool has time to
  // come to rest. Two more frames pass with the pointer still down, so paint goes on at the point
  // that is returned.
  f.h.finger().Down(WindowPoint(at));
  f.h.RunFrames(5);
  const Vector2 tip = tool->brushPos();
  f.h.RunFrames(2);
  f.h.finger().Up(WindowPoint(at));
  return tip;
}

// The painted color under screen point `p`, read from the canvas the ray hits.
bool PaintUnder(Vector2 p, Color& out) {
  RaycastHit hit;
  // Returns false and leaves the output untouched when the ray hits nothing, or hits an object
  // without a canvas or paint texture.
  if (!Physics::Raycast(Camera::main()->ScreenPointToRay(Vector3(p, 0)), hit) || !hit.sceneObject()) return false;
  auto* canvas = hit.sceneObject()->GetComponent<PaintCanvas>();
  auto t = canvas ? canvas->paintTexture() : nullptr;
  if (!t) return false;
  // Texture coordinates are fractions of the texture's size: 0.25 across a texture 1024 wide reads
  // column 256.
  out = t->GetPixel(int(hit.textureCoord.x * float(t->width())), int(hit.textureCoord.y * float(t->height())));
  return true;
}

void ExpectColor(Color got, Color want, const char* what) {
  // The tolerance of 0.06 is about 15 steps of a 0 to 255 channel. Alpha is not compared.
  EXPECT_NEAR(got.r, want.r, 0.06f) << what;
  EXPECT_NEAR(got.g, want.g, 0.06f) << what;
  EXPECT_NEAR(got.b, want.b, 0.06f) << what;
}

TEST(LevelScreens, WorkshopStepsAndPaintAtTheTip) {
  test::LevelFixture f(ShotRun());
  ASSERT_TRUE(f.Start(1, false));
  auto* level = f.Get<Level1>("Level1");
  ASSERT_NE(level, nullptr);
  Shot(f, "level1_step0_goods");
  // The HUD's dialogs over the workshop, each closed again.
  ASSERT_NO_FATAL_FAILURE(DialogShot(f, "Screens/HUD/SettingsButton", "level1_settings", "Screens/Settings/Card/Close"));
  ASSERT_NO_FATAL_FAILURE(DialogShot(f, "Screens/HUD/StoreButton", "level1_collection", "Screens/Store/Card/Close"));
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "SprayList/Content/Item4"));
  const Vector3 g = Camera::main()->WorldToScreenPoint(level->goods->transform().position());
  // Brush 0 is the spray and brush 1 the pen. The goods' screen position is taken once and reused
  // for both tools.
  const Vector2 sprayTip = HoldStill(f, level->m_brushs[0].get(), Vector2(g.x - 40, g.y - 40));
  Color under{};
  ASSERT_TRUE(PaintUnder(sprayTip, under)) << "the spray's tip points at the goods";
  ExpectColor(under, f.game->colors[4], "spray on goods");
  Shot(f, "level1_step1_spray");
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "PenList/Content/Item1"));
  // The pen is held 160 pixels away from the spray's spot on both axes, so its color is read from
  // a different place.
  const Vector2 penTip = HoldStill(f, level->m_brushs[1].get(), Vector2(g.x + 120, g.y + 120));
  ASSERT_TRUE(PaintUnder(penTip, under)) << "the pen's tip points at the goods";
  ExpectColor(under, f.game->colors[1], "pen on goods");
  Shot(f, "level1_step2_pen");
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "DecalList/Item2"));
  Shot(f, "level1_step3_decal");
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  // After 1.5 seconds the finish is still playing; one second more brings up the completed screen.
  f.h.RunSeconds(1.5);
  Shot(f, "level1_step4_finish");
  f.h.RunSeconds(1);
  Shot(f, "level1_completed");
}

TEST(LevelScreens, DressUpStepsAndPaintAtTheTip) {
  test::LevelFixture f(ShotRun());
  ASSERT_TRUE(f.Start(0, false));
  auto* level = f.Get<Level0>("Level0");
  ASSERT_NE(level, nullptr);
  Player* model = level->player->player();
  ASSERT_NE(model, nullptr);
  Shot(f, "level0_step0_spray_skin");
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "SprayList/Content/Item5"));
  // Aims from the center of the body renderer's bounds, since the ray has to hit the model itself.
  const Vector3 body = Camera::main()->WorldToScreenPoint(model->bodyRenderer()->bounds().center);
  const Vector2 sprayTip = HoldStill(f, level->m_brushs[0].get(), Vector2(body.x - 40, body.y - 40));
  Color under{};
  ASSERT_TRUE(PaintUnder(sprayTip, under)) << "the spray's tip points at the body";
  ExpectColor(under, f.game->colors[5], "spray on the body");
  Shot(f, "level0_step0_sprayed");
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  Shot(f, "level0_step1_pen_skin");
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NeckList/Item1"));
  Shot(f, "level0_step2_neck");
  // A locked scarf with no coins offers the reward coin dialog, the ad still loading.
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NeckList/Item3"));
  ASSERT_TRUE(f.Shown("Screens/RewardCoin"));
  Shot(f, "level0_reward_coin");
  ASSERT_TRUE(f.h.Tap("Screens/RewardCoin/Card/Close"));
  ASSERT_NO_FATAL_FAILURE(DialogShot(f, "Screens/HUD/StoreButton", "level0_collection", "Screens/Store/Card/Close"));
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "HeadList/Item2"));
  Shot(f, "level0_step3_head");
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  Shot(f, "level0_step4_tip");
  // The tip opens with this step and is closed before the color list is used.
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "Tips/Close"));
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "SprayList/Content/Item6"));
  // Index 1 is the decoration chosen with HeadList/Item2, the item number being one higher.
  const Vector3 hat = Camera::main()->WorldToScreenPoint(model->headRenderer(1)->bounds().center);
  const Vector2 decoTip = HoldStill(f, level->m_brushs[0].get(), Vector2(hat.x - 40, hat.y - 40));
  ASSERT_TRUE(PaintUnder(decoTip, under)) << "the spray's tip points at the head decoration";
  ExpectColor(under, f.game->colors[6], "spray on a decoration");
  Shot(f, "level0_step4_spray_decorations");
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  Shot(f, "level0_step5_pen_decorations");
  ASSERT_TRUE(f.h.Tap(std::string(kCtl) + "NextButton"));
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.contentName(), "UI");
  Shot(f, "title_after_dress_up");
}

TEST(LevelScreens, SaleScene) {
  test::LevelFixture f(ShotRun());
  ASSERT_TRUE(f.Start(1, true));
  ASSERT_EQ(f.contentName(), "LevelSoldCG");
  auto* sold = f.Get<LevelSoldCG>("LevelSoldCG");
  ASSERT_NE(sold, nullptr);
  // Waits on the scene's own clock instead of counting frames. At 1 second the two are still
  // walking; at 3.5 they have passed the 3-second mark where they stop and turn.
  f.h.RunUntil([&] { return sold->time >= 1; });
  Shot(f, "sold_1s");
  f.h.RunUntil([&] { return sold->time >= 3.5f; });
  Shot(f, "sold_3_5s");
  ASSERT_TRUE(f.h.WaitFor("Canvas/Safe/TapButton"));
  f.h.RunSeconds(0.5);
  Shot(f, "sold_salute");
}

}  // namespace
}  // namespace sp
