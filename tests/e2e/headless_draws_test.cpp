// A headless run draws only the frames whose pictures it writes; every picture and UI map it
// writes is byte for byte what a run drawing every frame (--draw-all) writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <string>

#include "common/files.h"
#include "common/game_process.h"
#include "common/temp_dir.h"

namespace {

using sp::test::ReadFile;

struct Case {
  const char* name;
  const char* args;  // OUT is the run's own folder, SCRIPT the input script, QUICK a small window and a coarse step
  int atLeastFiles;  // pictures and maps the run must write
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::string kStart = "--headless --now 2026-12-23T10:00:00Z";
const std::string kQuick = "--window 270x480 --fixed-step 0.0666667 --seed 68 ";
const std::string kScript = std::string(SPRAYSHOP_SOURCE_DIR) + "/tests/e2e/title_dress_up.txt";

const Case kCases[] = {
    // Stage shots, a frame's picture, a UI map and the last frame, all in one visit cut short.
    {"autoplay", "QUICK --autoplay --frames 90 --screenshot-dir OUT/shots --screenshot-at 31:OUT/at31.png --ui-map-at 47:OUT/map47.json "
                 "--screenshot OUT/last.png", 5},
    // A player's input: a frame in the dress-up, its map, the picture at exit.
    {"replay", "--seed 69 --fixed-step 0.03125 --replay SCRIPT --frames 70 --screenshot-at 20:OUT/at20.png --screenshot-at 45:OUT/at45.png --ui-map-at 45:OUT/map45.json "
               "--screenshot OUT/last.png", 4},
    // The autoplay's picture of where it got stuck, taken in the frame it gives up.
    {"autoplay failure", "QUICK --autoplay --scene PaintCheck --screenshot-dir OUT/shots", 2},
};

struct HeadlessDraws : ::testing::TestWithParam<Case> {
  sp::test::TempDir tmp{};
};

std::string Args(const Case& c, const std::string& out) {
  std::string a = c.args;
  for (auto [key, value] : {std::pair<std::string, std::string>{"OUT", out}, {"SCRIPT", kScript}, {"QUICK ", kQuick}})
    for (size_t at = a.find(key); at != std::string::npos; at = a.find(key, at + value.size())) a.replace(at, key.size(), value);
  return a;
}

int DrawnFrames(const std::string& statsFile) {
  const nlohmann::json stats = nlohmann::json::parse(ReadFile(statsFile));
  int drawn = 0;
  for (const auto& f : stats["frames"]) drawn += f["drawn"].get<bool>() ? 1 : 0;
  return drawn;
}

TEST_P(HeadlessDraws, WriteThePicturesAndMapsOfADrawAllRunWhileDrawingFewerFrames) {
  const Case& c = GetParam();
  const std::string all = tmp.path() + "/all", only = tmp.path() + "/only";
  for (const auto& [dir, extra] : {std::pair<std::string, std::string>{all, " --draw-all"}, {only, ""}}) {
    std::filesystem::create_directories(dir + "/shots");
    const std::string args = fmt::format("{} {} --data-dir {}/data --stats {}/stats.json{}", kStart, Args(c, dir), dir, tmp.path(), extra);
    sp::test::ExitCode(sp::test::Launch(args, dir + ".out"));
    std::filesystem::rename(tmp.path() + "/stats.json", dir + ".json");
  }
  int compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(all)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".png" && ext != ".json") || entry.path().string().find("/data/") != std::string::npos) continue;
    const std::string relative = std::filesystem::relative(entry.path(), all).string();
    const std::string mine = ReadFile(only + "/" + relative);
    ASSERT_FALSE(mine.empty()) << relative << " was written only with --draw-all\n" << ReadFile(only + ".out");
    EXPECT_TRUE(mine == ReadFile(entry.path().string())) << relative << " differs from the --draw-all run's";
    ++compared;
  }
  EXPECT_GE(compared, c.atLeastFiles) << ReadFile(all + ".out");
  const int drawnAll = DrawnFrames(all + ".json"), drawnOnly = DrawnFrames(only + ".json");
  EXPECT_LT(drawnOnly * 4, drawnAll) << drawnOnly << " of " << drawnAll << " frames drawn";
  EXPECT_GT(drawnOnly, 0) << "the pictures written were drawn";
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadlessDraws, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
});

}  // namespace
