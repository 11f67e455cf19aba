// The real binary killed with SIGKILL in the dress-up level after the app was paused: the next
// start offers the job, "Yes" puts the canvas back pixel for pixel, "No" throws it away.
#include <gtest/gtest.h>

#include "common/game_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <thread>

#include "common/files.h"
#include "common/temp_dir.h"
#include "platform/render/image_decoder.h"

namespace {

namespace fs = std::filesystem;
using sp::test::ReadFile;

const std::string kRun = "--headless --window 540x960 --fixed-step 0.0333333 --seed 22 --now 2026-12-23T10:00:00Z";
// At 540x960: "Dress up" on the title, then a stroke across the character's face, then the pause.
const std::string kPaintThenPause =
    "60 down 140 725\n61 up 140 725\n"
    "130 down 200 430\n134 move 240 440\n138 move 280 450\n142 move 320 460\n146 up 320 460\n"
    "150 pause\n";
// The continue offer's two buttons at 540x960, once the title has settled.
const std::string kYes = "70 down 173 565\n71 up 173 565\n";
const std::string kNo = "70 down 368 565\n71 up 368 565\n";

using sp::test::ExitCode;
using sp::test::Launch;

// The job file and its canvas as decoded pixels and raw labels.
struct Canvas {
  std::vector<uint8_t> rgba{}, labels{};
  int width{0}, height{0};
};

Canvas BodyCanvas(const std::string& jobDir) {
  Canvas c;
  for (const auto& e : fs::directory_iterator(jobDir)) {
    const std::string bytes = ReadFile(e.path().string());
    if (e.path().extension() == ".png") {
      sp::DecodedImage image;
      std::string why;
      if (sp::ImageDecoder::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, image, &why)) {
        c.rgba = image.rgba;
        c.width = image.width;
        c.height = image.height;
      }
    } else if (e.path().extension() == ".labels") {
      c.labels.assign(bytes.begin(), bytes.end());
    }
  }
  return c;
}

struct SavedJobKill : ::testing::Test {
  sp::test::TempDir tmp{};
  std::string dir{tmp.path()};

  // Paints, pauses and is killed once the pause's save is on disk; the job is kept aside.
  void PaintAndKill(const std::string& data) {
    sp::test::WriteFile(dir + "/paint.txt", kPaintThenPause);
    const std::string signal = dir + "/after-pause.json";
    const pid_t pid = Launch(fmt::format("{} --data-dir {} --replay {}/paint.txt --ui-map-at 160:{}", kRun, data, dir, signal), dir + "/killed.out");
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1'200'000 && !ended && !fs::exists(signal); ++i) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill:\n" << ReadFile(dir + "/killed.out");
    ASSERT_NE(ReadFile(data + "/log.txt").find("Saved the job in progress: level 0, step 0, 1 canvases"), std::string::npos)
        << ReadFile(data + "/log.txt");
  }
  // A start that answers the offer, then, with "Yes", pauses in the continued level so that what it
  // shows is saved again.
  std::string Restart(const std::string& data, const std::string& answer, bool pauseAfter) {
    sp::test::WriteFile(dir + "/answer.txt", answer + (pauseAfter ? "200 pause\n" : ""));
    const std::string out = dir + "/restart.out";
    EXPECT_EQ(ExitCode(Launch(fmt::format("{} --data-dir {} --replay {}/answer.txt --frames 220", kRun, data, dir), out)), 0) << ReadFile(out);
    return ReadFile(data + "/log.txt");
  }
};

TEST_F(SavedJobKill, ContinueAfterAKillGivesTheSameCanvasPixelForPixel) {
  const std::string data = dir + "/d";
  PaintAndKill(data);
  const Canvas killed = BodyCanvas(data + "/SavedJob");
  ASSERT_GT(killed.width, 0);
  ASSERT_EQ(killed.labels.size(), size_t(killed.width) * size_t(killed.height));
  ASSERT_TRUE(std::any_of(killed.labels.begin(), killed.labels.end(), [](uint8_t l) { return l != 0; })) << "the stroke painted";

  const std::string log = Restart(data, kYes, true);
  EXPECT_NE(log.find("Offering to continue the saved job: level 0, step 0"), std::string::npos) << log;
  EXPECT_NE(log.find("Continued the saved job: level 0, step 0"), std::string::npos) << log;
  // The continued level's own canvas, saved by its pause as the next generation.
  ASSERT_NE(ReadFile(data + "/SavedJob/job.txt").find("generation 2"), std::string::npos) << ReadFile(data + "/SavedJob/job.txt");
  const Canvas continued = BodyCanvas(data + "/SavedJob");
  EXPECT_EQ(continued.width, killed.width);
  EXPECT_EQ(continued.height, killed.height);
  EXPECT_TRUE(continued.rgba == killed.rgba) << "the pixels came back exactly";
  EXPECT_TRUE(continued.labels == killed.labels) << "and the labels the rating counts";
}

TEST_F(SavedJobKill, NoAfterAKillDiscardsTheJob) {
  const std::string data = dir + "/d";
  PaintAndKill(data);
  const std::string log = Restart(data, kNo, false);
  EXPECT_NE(log.find("Offering to continue the saved job"), std::string::npos) << log;
  EXPECT_EQ(log.find("Continued the saved job"), std::string::npos);
  EXPECT_FALSE(fs::exists(data + "/SavedJob"));
}

}  // namespace
