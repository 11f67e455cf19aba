// A job saved when the app is paused in a level, met again on the title as a start after a kill
// meets it: continued exactly (canvases, labels, step and choices), declined, or, when damaged,
// discarded with one warning and never offered.
#include "levels/saved_job.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/level_fixture.h"
#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "items/color_item_list.h"
#include "levels/goods.h"
#include "levels/level0.h"
#include "levels/level1.h"
#include "levels/player.h"
#include "levels/player_status.h"
#include "painting/mouse_painter.h"
#include "platform/core/log.h"
#include "platform/paint/paint_canvas.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace sp {
namespace {

namespace fs = std::filesystem;
// Ends in a slash, so a control's name is appended as is to give its full path.
const std::string kCtl = "Canvas/Safe/Controls/";

// Holds its own bytes rather than pointers into a canvas, so it stays comparable after the level
// it was taken from is gone. Two snapshots are equal only if pixels and labels both match in size
// and content.
struct Snapshot {
  std::vector<uint8_t> pixels{}, labels{};
  bool operator==(const Snapshot&) const = default;
};

// Copies the raw pixel bytes and one label byte per texel, width times height. The canvas must
// already have its texture and labels, since neither pointer is checked.
Snapshot Of(PaintCanvas* c) {
  auto t = c->paintTexture();
  const uint8_t* l = c->labels();
  return {std::vector<uint8_t>(t->rawData(), t->rawData() + t->rawSize()), std::vector<uint8_t>(l, l + size_t(t->width()) * size_t(t->height()))};
}

struct SavedJobs : ::testing::Test {
  test::LevelFixture f;
  test::TempDir aside;

  // Drags across the middle of the renderer as the main camera shows it now: from 60 left of the
  // projected centre to 20 right of it. dx moves both ends, so 10 gives -50 to +30.
  void Stroke(Renderer* r, float dx = 0) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(r->bounds().center);
    const Vector2 p = WindowPoint({s.x, s.y});
    f.h.Drag({At(p.x - 60 + dx, p.y + 40), At(p.x + 20 + dx, p.y + 30)}, 8);
    f.h.RunFrames(1);
  }
  // Waiting for the log line matters: callers copy the job folder next, and it has to be complete
  // by then.
  void Pause() {
    ASSERT_TRUE(f.h.Play("0 pause\n1 resume\n"));
    ASSERT_TRUE(f.h.WaitForLog("Saved the job in progress"));
    f.h.RunFrames(2);
  }
  // The folder as a kill leaves it; back on the title the way a new start opens it.
  void KillAndRestart(const std::function<void(const std::string&)>& damage = {}) {
    const std::string job = SavedJob::Folder();
    // Going to the title deletes the job, which a kill would not do, so the folder is put aside
    // first and copied back afterwards.
    fs::copy(job, aside.path() + "/job", fs::copy_options::recursive);
    f.game->ToTitle();
    ASSERT_TRUE(f.Settle());
    ASSERT_FALSE(fs::exists(job)) << "going back to the title ends the job";
    fs::copy(aside.path() + "/job", job, fs::copy_options::recursive);
    // Damage is done to the restored folder, before the second trip to the title, which is the one
    // that finds a job waiting.
    if (damage) damage(job);
    f.game->ToTitle();
    ASSERT_TRUE(f.Settle());
  }
  bool Offered() const { return f.Shown("Screens/ContinueOffer"); }
};

TEST_F(SavedJobs, TheDressUpJobContinuesPixelForPixelWithItsStepAndChoices) {
  ASSERT_TRUE(f.Start(0, false)) << f.h.error();
  // The second character, owning its starter items as the title would have granted them.
  f.game->GrantStarterItems(1);
  f.game->playerIndex = 1;
  // The level from Start was built for another character, so it is created again once playerIndex
  // is set. Pointers into it are fetched only after it has settled.
  f.game->CreateLevel(false);
  ASSERT_TRUE(f.Settle());
  auto* level = f.Get<Level0>("Level0");
  Player* model = level->player->player();
  // Taken before the stroke, to prove later that the stroke changed something. Without that,
  // comparing the restored canvas could pass on an untouched one.
  const Snapshot fresh = Of(model->bodyRenderer()->GetComponent<PaintCanvas>());
  Stroke(model->bodyRenderer());
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  // The decoration lists count from one while the model's index counts from zero: Item1 here
  // becomes neck index 0 and Item2 below becomes head index 1. The spray list has no such shift,
  // as Item3 is index 3.
  ASSERT_TRUE(f.h.Tap(kCtl + "NeckList/Item1"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "HeadList/Item2"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  if (f.Shown(kCtl + "Tips")) {
    ASSERT_TRUE(f.h.Tap(kCtl + "Tips/Close"));
  }
  ASSERT_TRUE(f.h.Tap(kCtl + "SprayList/Content/Item3"));
  Stroke(model->neckRenderer(0), 10);
  // Four taps on NextButton, two in the loop and two after the choices, bring the level to step 4.
  ASSERT_EQ(level->step(), 4);
  const Snapshot body = Of(model->bodyRenderer()->GetComponent<PaintCanvas>());
  const Snapshot neck = Of(model->neckRenderer(0)->GetComponent<PaintCanvas>());
  // The head piece gets no stroke of its own, but it has to come back unchanged too.
  const Snapshot head = Of(model->headRenderer(1)->GetComponent<PaintCanvas>());
  ASSERT_FALSE(body == fresh) << "the stroke painted";
  Pause();

  KillAndRestart();
  ASSERT_TRUE(f.h.WaitFor("Screens/ContinueOffer/Card/Yes", Reach::Interactable));
  ASSERT_TRUE(f.h.Tap("Screens/ContinueOffer/Card/Yes"));
  ASSERT_TRUE(f.Settle());
  ASSERT_EQ(f.contentName(), "Level0");
  // The earlier level and model pointers belong to the level that was left, so both are fetched
  // again.
  level = f.Get<Level0>("Level0");
  model = level->player->player();
  EXPECT_EQ(f.game->playerIndex, 1) << "the job's own character";
  EXPECT_EQ(level->step(), 4);
  EXPECT_EQ(model->curNeckDecorationIndex, 0);
  EXPECT_EQ(model->curHeadDecorationIndex, 1);
  EXPECT_EQ(f.Get<ColorItemList>(kCtl + "SprayList")->curSelectedIndex, 3);
  EXPECT_TRUE(Of(model->bodyRenderer()->GetComponent<PaintCanvas>()) == body) << "the skin, pixels and labels";
  EXPECT_TRUE(Of(model->neckRenderer(0)->GetComponent<PaintCanvas>()) == neck);
  EXPECT_TRUE(Of(model->headRenderer(1)->GetComponent<PaintCanvas>()) == head);
  EXPECT_TRUE(level->hasUnsavedPaint()) << "leaving the continued job asks first";

  // Passing the last step saves the look and ends the job.
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.Settle());
  EXPECT_EQ(f.contentName(), "UI");
  EXPECT_FALSE(fs::exists(SavedJob::Folder()));
  EXPECT_FALSE(Offered());
}

TEST_F(SavedJobs, TheWorkshopJobKeepsItsGoodsRequestAndRating) {
  ASSERT_TRUE(f.Start(1, false)) << f.h.error();
  // Values other than zero, so that they can be told from the zeros set after the restart.
  f.game->goodsRan = 1;
  f.game->colorRan = 2;
  auto* level = f.Get<Level1>("Level1");
  ASSERT_TRUE(f.h.Tap(kCtl + "GoodsList/Item1"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "SprayList/Content/Item2"));
  // Taken after the goods and the colour are chosen, so the difference checked below comes from
  // the stroke alone.
  const Snapshot fresh = Of(level->goods->canvas());
  Stroke(level->goods->canvas()->GetComponent<Renderer>());
  const Snapshot goods = Of(level->goods->canvas());
  ASSERT_FALSE(goods == fresh) << "the stroke painted";
  const GoodsRating rating = level->RateGoods();
  Pause();

  KillAndRestart();
  // The game object outlives this simulated kill and would still hold 1 and 2. Zeroing both means
  // the values checked below must come from the saved job.
  f.game->goodsRan = 0;
  f.game->colorRan = 0;
  ASSERT_TRUE(f.h.Tap("Screens/ContinueOffer/Card/Yes"));
  ASSERT_TRUE(f.Settle());
  ASSERT_EQ(f.contentName(), "Level1") << "straight into the workshop, no sale scene";
  level = f.Get<Level1>("Level1");
  EXPECT_EQ(level->step(), 1);
  EXPECT_EQ(level->goodsIndex, 1);
  EXPECT_EQ(f.game->goodsRan, 1);
  EXPECT_EQ(f.game->colorRan, 2);
  EXPECT_TRUE(Of(level->goods->canvas()) == goods);
  // Rated afresh on the restored canvas, so this also shows that the rating's inputs came back and
  // not just the picture.
  const GoodsRating again = level->RateGoods();
  EXPECT_EQ(again.goods, rating.goods);
  EXPECT_EQ(again.color, rating.color);
  EXPECT_EQ(again.decal, rating.decal);
  EXPECT_EQ(again.share, rating.share);
}

TEST_F(SavedJobs, NoDiscardsTheJob) {
  ASSERT_TRUE(f.Start(0, false)) << f.h.error();
  Stroke(f.Get<Level0>("Level0")->player->player()->bodyRenderer());
  Pause();
  KillAndRestart();
  ASSERT_TRUE(f.h.Tap("Screens/ContinueOffer/Card/No"));
  f.h.RunFrames(2);
  EXPECT_EQ(f.contentName(), "UI");
  EXPECT_FALSE(fs::exists(SavedJob::Folder()));
  // A second visit to the title shows that declining was final and did not just hide the card.
  f.game->ToTitle();
  ASSERT_TRUE(f.Settle());
  EXPECT_FALSE(Offered()) << "offered once";
}

TEST_F(SavedJobs, ADamagedJobIsDiscardedWithOneWarningAndNeverOffered) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
  };
  // The returned function captures by value, because from and to refer to temporaries that are
  // gone when the case runs. If from is not in the file, replace throws, so a changed job format
  // cannot turn a case into one without damage.
  auto rewrite = [](const std::string& from, const std::string& to) {
    return [=](const std::string& dir) {
      std::string text = test::ReadFile(dir + "/job.txt");
      text.replace(text.find(from), from.size(), to);
      test::WriteFile(dir + "/job.txt", text);
    };
  };
  // Directory order is unspecified, so this may pick any file with the extension. That is enough,
  // since one bad file must condemn the whole job.
  auto firstWith = [](const std::string& dir, const std::string& ext) {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ext) return e.path().string();
    return std::string();
  };
  const std::vector<Case> cases{
      {"another version", rewrite("sprayshop-job 1", "sprayshop-job 2")},
      {"an unknown level", rewrite("level 0", "level 7")},
      {"a cut-short picture", [&](const std::string& dir) { fs::resize_file(firstWith(dir, ".png"), 100); }},
      {"a changed label", [&](const std::string& dir) {
         const std::string file = firstWith(dir, ".labels");
         std::string bytes = test::ReadFile(file);
         // Flips the lowest bit of the middle byte, 4 becoming 5 for instance. The file keeps its
         // length, so only a check of the content can notice.
         bytes[bytes.size() / 2] ^= 1;
         test::WriteFile(file, bytes);
       }},
      {"a missing picture", [&](const std::string& dir) { fs::remove(firstWith(dir, ".png")); }},
      {"a FIFO in a picture's place", [&](const std::string& dir) {
         // Opening a FIFO for reading normally blocks until a writer appears, so a load that
         // simply opened this path would hang on the title.
         const std::string png = firstWith(dir, ".png");
         fs::remove(png);
         ASSERT_EQ(::mkfifo(png.c_str(), 0600), 0);
       }},
      {"garbage", [](const std::string& dir) { test::WriteFile(dir + "/job.txt", "\x89PNG\r\n"); }},
  };
  ASSERT_TRUE(f.Start(0, false)) << f.h.error();
  Stroke(f.Get<Level0>("Level0")->player->player()->bodyRenderer());
  Pause();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // KillAndRestart copies without an overwrite option, so files left from the previous case
    // would make the copy throw.
    fs::remove_all(aside.path() + "/job");
    test::LogCapture log;
    KillAndRestart(c.damage);
    f.h.RunFrames(2);
    EXPECT_FALSE(Offered());
    EXPECT_FALSE(fs::exists(SavedJob::Folder()));
    int warnings = 0;
    // Counts matching lines instead of looking for one, so a repeated warning fails as surely as a
    // missing one.
    for (const LogLine& l : Log::Lines()) warnings += l.text.find("cannot be continued") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    // Back into a level for the next case's job.
    f.game->gameLevel = 0;
    f.game->CreateLevel(false);
    ASSERT_TRUE(f.Settle());
    Stroke(f.Get<Level0>("Level0")->player->player()->bodyRenderer());
    Pause();
  }
}

}  // namespace
}  // namespace sp
