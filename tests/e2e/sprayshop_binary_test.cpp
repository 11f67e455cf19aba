// The binary as a newcomer runs it.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/render/image_decoder.h"
#include "common/files.h"
#include "common/temp_dir.h"

namespace {

// Runs the built game through a shell and judges it only from outside: by its exit code, its
// printed output and the files it leaves behind. Sprayshop starts the binary, waits for it to end
// and fills an Outcome; QueryInt then reads or edits the saved preferences, and ReadPicture loads
// a screenshot so that Picture can probe its pixels. The tests share no state, since the Binary
// fixture gives each its own directory. Within a test, two runs see the same saved data only when
// they get the same --data-dir, which is how persistence is tested, while picture comparisons use
// separate ones.
struct Outcome {
  int exitCode{-1};
  std::string output;
};

// The shell splits args at spaces, so args is a whole command tail and paths in it must hold no
// spaces. Standard error is merged into the output, so tests can search log lines and error
// messages in one string. The exit code stays -1 if the process can't be started.
Outcome Sprayshop(const std::string& args) {
  const std::string cmd = std::string(SPRAYSHOP_GAME_EXE) + " " + args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  // The output is read to its end before this wait; waiting first could hang, with the child
  // blocked on a full pipe.
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Returns the first column of the first row. The value -999 means no database, bad SQL or no
// matching row, and differs from every number the tests expect.
int QueryInt(const std::string& db, const std::string& sql) {
  sqlite3* h = nullptr;
  int value = -999;
  // Read-write because a test also runs an UPDATE through here. Without the create flag a missing
  // database fails to open instead of appearing as a new empty one.
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  // SQLite hands out a handle even when opening fails, so the close stands outside the success
  // branch.
  sqlite3_close(h);
  return value;
}

using sp::test::ReadFile;

const std::string kStroke = std::string(SPRAYSHOP_SOURCE_DIR) + "/tests/e2e/paint_check_stroke.txt";
const std::string kConsent = std::string(SPRAYSHOP_SOURCE_DIR) + "/tests/e2e/consent_first_run.txt";
const std::string kConsentThenUpdate = std::string(SPRAYSHOP_SOURCE_DIR) + "/tests/e2e/consent_then_update.txt";
const std::string kFastSwipe = std::string(SPRAYSHOP_SOURCE_DIR) + "/tests/e2e/paint_check_fast_swipe.txt";
const std::string kSkinStroke = std::string(SPRAYSHOP_SOURCE_DIR) + "/tests/e2e/skin_check_stroke.txt";
const std::string kShopReward = std::string(SPRAYSHOP_SOURCE_DIR) + "/tests/e2e/title_shop_reward.txt";

// A screenshot's pixel, x and y from the top-left like the input script's.
struct Picture {
  sp::DecodedImage image{};
  std::array<int, 3> At(int x, int y) const {
    // Rows are stored bottom first, so y is flipped. In a 540x960 picture, At(0, 0) reads row 959,
    // at byte 959 * 540 * 4 = 2071440. Nothing checks the range: x and y must lie inside the
    // picture.
    const size_t i = (size_t(image.height - 1 - y) * size_t(image.width) + size_t(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
  }
  // Blue paint on the white cushion somewhere in the column x, rows y0..y1.
  bool BlueIn(int x, int y0, int y1) const {
    // Both end rows count. White and grey have nearly equal channels, so they stay under the
    // limit: 255, 255, 255 gives 0, while a blue of 40, 90, 200 gives 160.
    for (int y = y0; y <= y1; ++y)
      if (const auto p = At(x, y); p[2] - p[0] > 60) return true;
    return false;
  }
};
// A failed decode is not reported here, so callers assert the picture's width before they look at
// pixels.
Picture ReadPicture(const std::string& path) {
  const std::string bytes = ReadFile(path);
  Picture p;
  std::string error;
  sp::ImageDecoder::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, p.image, &error);
  return p;
}

// GoogleTest builds a new fixture for each test, hence a new directory. tmp must stay declared
// before dir, which is initialised from it. Db() fits only runs whose --data-dir is dir itself,
// not a subdirectory of it.
struct Binary : ::testing::Test {
  sp::test::TempDir tmp{};
  std::string dir{tmp.path()};
  std::string Db() const { return dir + "/preferences.sqlite"; }
};

TEST_F(Binary, HeadlessRunWritesTheDefaultsAndKeepsCoinsAcrossRuns) {
  Outcome first = Sprayshop("--headless --data-dir " + dir + " --frames 60 --fixed-step 0.02");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("Scene \"UI\" loaded"), std::string::npos) << first.output;
  EXPECT_EQ(QueryInt(Db(), "SELECT value FROM preferences WHERE key='coin'"), 0);
  EXPECT_EQ(QueryInt(Db(), "SELECT count(*) FROM preferences WHERE key LIKE 'colorItem0_%' AND value=1"), 14);
  // A locked color has no row at all, rather than a row holding 0.
  EXPECT_EQ(QueryInt(Db(), "SELECT count(*) FROM preferences WHERE key='colorItem0_0_7'"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir + "/log.txt"));

  // RETURNING makes the update yield a row, so 500 also proves that the coin row existed; with no
  // such row the result would be -999.
  EXPECT_EQ(QueryInt(Db(), "UPDATE preferences SET value=500 WHERE key='coin' RETURNING value"), 500);
  Outcome second = Sprayshop("--headless --data-dir " + dir + " --frames 10 --fixed-step 0.02");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  // A start that wrote its defaults over existing values would bring this back to 0.
  EXPECT_EQ(QueryInt(Db(), "SELECT value FROM preferences WHERE key='coin'"), 500);
}

TEST_F(Binary, BadOptionsAreNamed) {
  struct Case {
    const char* args;
    const char* says;
  };
  for (const Case c : {Case{"--frames lots", "--frames"}, Case{"--lang fr", "--lang"}, Case{"--fixed-step 0", "--fixed-step"},
                       Case{"--now 2026-12-23", "--now needs a UTC date and time in the form YYYY-MM-DDTHH:MM:SSZ"},
                       Case{"--seed -3", "--seed"}, Case{"--bogus", "unknown option --bogus"}, Case{"--ads-fill 1.5", "--ads-fill"},
                       Case{"--ads-fill x", "--ads-fill"}, Case{"--ads-latency -1", "--ads-latency"},
                       Case{"--consent-region us", "--consent-region"}}) {
    Outcome r = Sprayshop(c.args);
    // Code 2 sets a refused option apart from a normal run, which ends with 0.
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
  }
  Outcome help = Sprayshop("--help");
  EXPECT_EQ(help.exitCode, 0);
  // The list is not complete: --replay and --scene, for example, are used in this file but not
  // looked for here. A new option is checked only once it is added.
  for (const char* o : {"--headless", "--data-dir", "--config", "--frames", "--fixed-step", "--now", "--seed", "--lang", "--ads-latency",
                        "--ads-fill", "--consent-region", "--update-available"})
    EXPECT_NE(help.output.find(o), std::string::npos) << o;
}

// The replay picks a color and sprays one stroke; the demo autopilot waits two idle seconds after it, past frame 80.
TEST_F(Binary, AReplayOfPaintCheckDrawsTheSamePictureEveryRun) {
  std::filesystem::create_directories(dir);
  // The picture is taken at frame 80, so the run has to last 81 frames.
  const std::string run = "--headless --scene PaintCheck --frames 81 --fixed-step 0.02 --replay " + kStroke;
  Outcome a = Sprayshop(run + " --data-dir " + dir + "/a --screenshot-at 80:" + dir + "/a.png --ui-map-at 80:" + dir + "/map.json");
  Outcome b = Sprayshop(run + " --data-dir " + dir + "/b --screenshot-at 80:" + dir + "/b.png");
  // The control run without a replay. Two equal pictures alone would also come from a replay that
  // painted nothing.
  Outcome still = Sprayshop("--headless --scene PaintCheck --frames 81 --fixed-step 0.02 --data-dir " + dir + "/c --screenshot-at 80:" + dir + "/c.png");
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  ASSERT_EQ(still.exitCode, 0) << still.output;
  const std::string pa = ReadFile(dir + "/a.png"), pb = ReadFile(dir + "/b.png"), pc = ReadFile(dir + "/c.png");
  // Two missing screenshots would both read as empty and compare equal.
  ASSERT_FALSE(pa.empty());
  EXPECT_TRUE(pa == pb) << "the same replay gave different pictures";
  EXPECT_FALSE(pa == pc) << "the replay painted nothing";
  const std::string map = ReadFile(dir + "/map.json");
  EXPECT_NE(map.find("\"path\": \"PaintCheck/UI/Toolbar/Color1\""), std::string::npos) << map;
  EXPECT_NE(map.find("\"text\": \"Blue paint\""), std::string::npos) << map;
}

// Four frames of 70 pixels each: the sub-stepped stroke must join them into one line, not five dots.
TEST_F(Binary, AFastSwipeAcrossTheCushionLeavesOneUnbrokenLine) {
  std::filesystem::create_directories(dir);
  // The string ends in the middle of an option: each run appends its own picture path straight
  // after the colon.
  const std::string run = "--headless --scene PaintCheck --frames 31 --fixed-step 0.02 --screenshot-at 30:";
  Outcome swipe = Sprayshop(run + dir + "/swipe.png --data-dir " + dir + "/a --replay " + kFastSwipe);
  Outcome still = Sprayshop(run + dir + "/still.png --data-dir " + dir + "/b");
  ASSERT_EQ(swipe.exitCode, 0) << swipe.output;
  ASSERT_EQ(still.exitCode, 0) << still.output;
  const Picture painted = ReadPicture(dir + "/swipe.png"), clean = ReadPicture(dir + "/still.png");
  ASSERT_EQ(painted.image.width, 540);
  ASSERT_EQ(clean.image.width, 540);
  // The spray lays its line a little above the finger (y 455), on the cushion's top.
  for (int x = 175; x <= 355; x += 6) {
    EXPECT_TRUE(painted.BlueIn(x, 390, 420)) << "gap in the line at x " << x;
    EXPECT_FALSE(clean.BlueIn(x, 390, 420)) << "blue before any stroke at x " << x;
  }
  // One column, 20 pixels above the band checked in the loop, shows that the line is not just a
  // large blot.
  EXPECT_FALSE(painted.BlueIn(270, 340, 370)) << "paint well away from the path";
}

// Blue paint on the character's skin, hair and shirt: the hairline stroke crosses the face and the
// shoulder stroke runs from the chest over the sleeve seam down the arm.
TEST_F(Binary, StrokesOnTheCharacterSkinStayUnbrokenAndOnTheirPath) {
  std::filesystem::create_directories(dir);
  Outcome r = Sprayshop("--headless --scene SkinCheck --frames 70 --fixed-step 0.02 --screenshot-at 69:" + dir +
                        "/skin.png --data-dir " + dir + "/a --replay " + kSkinStroke);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The bracket is left open so that any tag starting with these letters matches.
  EXPECT_EQ(r.output.find("[warn"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("[error"), std::string::npos) << r.output;
  const Picture skin = ReadPicture(dir + "/skin.png");
  ASSERT_EQ(skin.image.width, 540);
  const auto blue = [&](int x, int y) { const auto p = skin.At(x, y); return p[2] - p[0] > 60; };
  // Searches 14 rows up but only 6 down, and 12 columns to either side, so paint may sit somewhat
  // off the scripted point and still count.
  const auto blueNear = [&](int x, int y) {
    for (int dy = -14; dy <= 6; ++dy)
      for (int dx = -12; dx <= 12; ++dx)
        if (blue(x + dx, y + dy)) return true;
    return false;
  };
  for (int x = 140; x <= 420; x += 4) EXPECT_TRUE(skin.BlueIn(x, 300, 350)) << "gap along the hairline at x " << x;
  // The script's shoulder path, chest to arm.
  const std::array<std::array<int, 2>, 3> path{{{250, 585}, {160, 600}, {125, 700}}};
  // Three points make two legs, each sampled at 41 points with both ends included. Multiplying
  // before the integer division keeps the steps fine: halfway along the first leg, i = 20 gives x
  // = 250 - 90 * 20 / 40 = 205 and y = 585 + 15 * 20 / 40 = 592.
  for (size_t leg = 0; leg + 1 < path.size(); ++leg)
    for (int i = 0; i <= 40; ++i) {
      const int x = path[leg][0] + (path[leg + 1][0] - path[leg][0]) * i / 40;
      const int y = path[leg][1] + (path[leg + 1][1] - path[leg][1]) * i / 40;
      EXPECT_TRUE(blueNear(x, y)) << "gap over the shoulder at " << x << ", " << y;
    }
  // Nothing spills elsewhere: every blue pixel is beside one of the two strokes.
  int stray = 0;
  // The second box must cover what blueNear accepts: the path spans x 125 to 250 and y 585 to 700,
  // which its margins widen to 113 to 262 and 571 to 706. Moving a stroke in the script means
  // moving the boxes too.
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x)
      if (blue(x, y) && !(x >= 125 && x <= 435 && y >= 300 && y <= 355) && !(x >= 110 && x <= 265 && y >= 565 && y <= 715)) ++stray;
  EXPECT_EQ(stray, 0);
}

TEST_F(Binary, RecordingAReplayWritesTheReplaysEvents) {
  std::filesystem::create_directories(dir);
  Outcome r = Sprayshop("--headless --scene PaintCheck --frames 60 --now 2026-12-23T10:00:00Z --seed 68 --lang en --data-dir " + dir +
                        " --replay " + kStroke + " --record " + dir + "/rec.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The same events, without the author's comments, after what the run started from.
  std::string expected, line;
  std::istringstream in(ReadFile(kStroke));
  // The script's first line is kept even though it may start with '#', and the options line
  // follows it directly. Later lines starting with '#' are dropped.
  for (bool first = true; std::getline(in, line); first = false) {
    if (first || line.rfind('#', 0) != 0) expected += line + "\n";
    // The consent region is recorded although the command above doesn't pass it.
    if (first) expected += "# options --now 2026-12-23T10:00:00Z --seed 68 --lang en --consent-region other\n";
  }
  EXPECT_EQ(ReadFile(dir + "/rec.txt"), expected);
}

TEST_F(Binary, AFaultyInputScriptStopsTheRunBeforeItsFirstFrame) {
  std::filesystem::create_directories(dir);
  const std::string script = dir + "/bad.txt";
  std::ofstream(script) << "# window 540x960\n10 down 1 2\n8 up 1 2\n";
  Outcome r = Sprayshop("--headless --frames 5 --data-dir " + dir + "/data --replay " + script);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(script + ":3: expected frame 10 or later"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("started"), std::string::npos) << r.output;
}

// A first run in a region that needs consent asks once; the script's tap answers it for good.
TEST_F(Binary, AConsentAnsweredByAScriptIsNotAskedAgain) {
  const std::string run = "--headless --consent-region eea --fixed-step 0.02 --data-dir " + dir;
  Outcome first = Sprayshop(run + " --frames 120 --ui-map-at 30:" + dir + "-asked.json --replay " + kConsent);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(ReadFile(dir + "-asked.json").find("\"text\": \"Consent\""), std::string::npos);
  EXPECT_NE(first.output.find("UMP.Update.showSuccess"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;

  // Same data directory but no replay: nothing would answer a second dialog, so it would still be
  // up when the map is written.
  Outcome second = Sprayshop(run + " --frames 60 --ui-map-at 40:" + dir + "-again.json");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(ReadFile(dir + "-again.json").find("ConsentDialog"), std::string::npos) << "asked again";
  EXPECT_NE(second.output.find("UMP.Update.CanRequestAds:true"), std::string::npos) << second.output;
  // The maps were written beside the temporary directory, not in it, so they are removed by name.
  std::filesystem::remove(dir + "-asked.json");
  std::filesystem::remove(dir + "-again.json");
}

// A first run in the EEA with a store update offered: the update waits behind the consent dialog,
// both are answered and the ads start.
TEST_F(Binary, ConsentAndUpdateDialogsBothGetTheirTurn) {
  Outcome r = Sprayshop("--headless --consent-region eea --update-available --fixed-step 0.0166667 --frames 200 --data-dir " + dir +
                        " --replay " + kConsentThenUpdate);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("UMP.Update.showSuccess"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Adapter: HouseAds is initialized."), std::string::npos) << "the ads started\n" << r.output;
  // The answer has to reach the disk, not just the log.
  EXPECT_NE(ReadFile(dir + "/consent.json").find("\"status\": \"obtained\""), std::string::npos);
}

// The title script as its header tells a person to run it: the binary must replay what the tests replay.
TEST_F(Binary, TheShopVisitScriptPaysRateTwoThenTheWatchedMultiplier) {
  Outcome r = Sprayshop("--headless --seed 69 --fixed-step 0.03125 --now 2026-12-23T10:00:00Z --frames 1000 --data-dir " + dir +
                        " --replay " + kShopReward);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Level completed: rate 2, pay 80 coins"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Scenes loaded now: Main, UI."), std::string::npos) << "back on the title\n" << r.output;
  const int coin = QueryInt(Db(), "SELECT value FROM preferences WHERE key='coin'");
  // The directory was new, so the balance is the pay of 80 plus the multiplier's share. A ratio of
  // 1.5 adds 120 for a balance of 200, and a ratio of 3 adds 240 for 320.
  const int extra = coin - 80;
  EXPECT_TRUE(extra == 120 || extra == 160 || extra == 200 || extra == 240) << "80 and 80 x1.5, x2, x2.5 or x3; the balance is " << coin;
}

}  // namespace
