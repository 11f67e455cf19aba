// The demo visit as the binary plays it (--autoplay): the same seed and clock give the same
// pictures and progress, and a SIGKILL anywhere in it loses no credited coins, grants no unpaid
// unlock and leaves no damaged saved look.
#include <gtest/gtest.h>

#include "common/game_process.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/files.h"
#include "common/temp_dir.h"
#include "platform/render/image_decoder.h"

namespace {

using sp::test::ReadFile;

// A fixed step of 1/30 s keeps the visit short in frames; the clock and seed make it repeat.
const std::string kRun = "--headless --fixed-step 0.0333333 --seed 68 --now 2026-12-23T10:00:00Z";
// Whole visits in tests: a small window and a coarse step keep them short; the visit and its writes are the same.
const std::string kQuick = "--headless --window 270x480 --fixed-step 0.0666667 --seed 68 --now 2026-12-23T10:00:00Z";

const std::vector<std::string> kPictures{
    "01-consent.png",       "02-title.png",        "03-sale-request.png", "04-workshop-goods.png",  "05-workshop-spray.png",
    "06-workshop-pen.png",  "07-workshop-decal.png", "08-finish-photo.png", "09-completed.png",   "10-reward-ad.png",
    "11-coins-landing.png", "12-title-again.png",  "13-dressup-skin.png", "14-dressup-decorations.png", "15-title-saved-look.png",
    "16-purchase.png"};
const std::vector<std::string> kLooks{"SkinTextures/Skin0.png", "DecorationTextures/Neck0.png", "DecorationTextures/Head0.png"};

using sp::test::ExitCode;
using sp::test::Launch;

int Sprayshop(const std::string& args, const std::string& output) { return ExitCode(Launch(args, output)); }

std::map<std::string, std::string> Preferences(const std::string& dataDir) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dataDir + "/preferences.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* v = sqlite3_column_text(st, 1);
        out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v ? reinterpret_cast<const char*>(v) : "";
      }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

int Int(const std::map<std::string, std::string>& prefs, const std::string& key, int otherwise = 0) {
  const auto it = prefs.find(key);
  return it == prefs.end() ? otherwise : std::stoi(it->second);
}

// The balances the autoplay saw, in order, from its log ("Autoplay: coins 0 -> 55").
std::vector<int> Balances(const std::string& log) {
  std::vector<int> out{0};
  const std::regex line(R"(Autoplay: coins -?\d+ -> (-?\d+))");
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) out.push_back(std::stoi((*it)[1]));
  return out;
}

std::string LastStage(const std::string& log) {
  const std::regex line(R"(Autoplay: stage (\S+))");
  std::string stage = "(before the first stage)";
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) stage = (*it)[1];
  return stage;
}

bool DecodesAt(const std::string& file, int width, int height, std::string* why) {
  const std::string bytes = ReadFile(file);
  sp::DecodedImage image;
  if (!sp::ImageDecoder::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, image, why)) return false;
  if (image.width == width && image.height == height) return true;
  *why = fmt::format("{}x{}, the preferences say {}x{}", image.width, image.height, width, height);
  return false;
}

std::string SizeKey(const std::string& look) {
  if (look.find("Skin") != std::string::npos) return "skinTexture0";
  return look.find("Neck") != std::string::npos ? "neckDecorationTexture0" : "headDecorationTexture0";
}

struct AutoplayBinary : ::testing::Test {
  sp::test::TempDir tmp{};
  std::string dir{tmp.path()};
};

TEST_F(AutoplayBinary, TheSameSeedAndClockGiveTheSamePicturesAndPreferences) {
  for (const char* run : {"a", "b"}) {
    const std::string d = dir + "/" + run;
    ASSERT_EQ(Sprayshop(kQuick + " --autoplay --data-dir " + d + " --screenshot-dir " + d + "/shots", d + ".out"), 0) << ReadFile(d + ".out");
  }
  EXPECT_NE(ReadFile(dir + "/a.out").find("Autoplay finished: 1 loop"), std::string::npos) << ReadFile(dir + "/a.out");
  for (const std::string& picture : kPictures) {
    const std::string a = ReadFile(dir + "/a/shots/" + picture), b = ReadFile(dir + "/b/shots/" + picture);
    ASSERT_FALSE(a.empty()) << picture << " was not written";
    EXPECT_TRUE(a == b) << picture << " differs between the two runs";
  }
  const auto prefs = Preferences(dir + "/a");
  EXPECT_EQ(prefs, Preferences(dir + "/b"));
  EXPECT_EQ(Int(prefs, "colorItem0_0_7"), 1) << "the color bought";
  for (const std::string& look : kLooks) EXPECT_TRUE(ReadFile(dir + "/a/" + look) == ReadFile(dir + "/b/" + look)) << look;
}

// A recording of the visit, its consent dialog, house ads and review dialog included, replays to
// the same frames and the same progress. The replay names no clock, seed
// or region: the recording carries the ones its run started from, the autoplay's region included.
TEST_F(AutoplayBinary, ARecordingOfTheVisitReplaysToTheSamePicturesAndPreferences) {
  // The visit's reward videos restart the interstitial gap; a short one lets a step button's
  // interstitial come within the visit, as a publisher may set it.
  auto settings = nlohmann::json::parse(ReadFile(std::string(SPRAYSHOP_BINARY_DIR) + "/config/deployment.json"));
  settings["interstitialGapSeconds"] = 5;
  std::ofstream(dir + "/deployment.json") << settings.dump(2);
  const std::string run = "--headless --window 270x480 --fixed-step 0.0666667 --config " + dir + "/deployment.json";
  std::string shotsAt;
  for (int frame = 0; frame <= 1500; frame += 25) shotsAt += fmt::format(" --screenshot-at {}:SHOTS/{}.png", frame, frame);
  auto at = [&](const std::string& shots) { return std::regex_replace(shotsAt, std::regex("SHOTS"), shots); };
  const std::string played = dir + "/played", replayed = dir + "/replayed", script = dir + "/visit.txt";
  std::filesystem::create_directories(played + "-shots");
  std::filesystem::create_directories(replayed + "-shots");
  ASSERT_EQ(Sprayshop(run + " --seed 68 --now 2026-12-23T10:00:00Z --autoplay --record " + script + " --data-dir " + played + at(played + "-shots"), played + ".out"), 0)
      << ReadFile(played + ".out");
  for (const char* overlay : {"the consent dialog of a first run", "closing InterstitialAd", "closing ReviewDialog", "stage 11-coins-landing"})
    ASSERT_NE(ReadFile(played + ".out").find(std::string("Autoplay: ") + overlay), std::string::npos) << overlay << "\n" << ReadFile(played + ".out");
  ASSERT_EQ(Sprayshop(run + " --replay " + script + " --data-dir " + replayed + at(replayed + "-shots"), replayed + ".out"), 0)
      << ReadFile(replayed + ".out");

  // The replay ends where the visit did, by the recorded quit.
  const std::regex ran(R"(Ran (\d+) frames headless)");
  std::smatch a, b;
  const std::string playedLog = ReadFile(played + ".out"), replayedLog = ReadFile(replayed + ".out");
  ASSERT_TRUE(std::regex_search(playedLog, a, ran)) << playedLog;
  ASSERT_TRUE(std::regex_search(replayedLog, b, ran)) << replayedLog;
  EXPECT_EQ(a[1], b[1]);
  int compared = 0;
  for (int frame = 0; frame <= 1500; frame += 25) {
    const std::string picture = fmt::format("{}.png", frame);
    const std::string p = ReadFile(played + "-shots/" + picture), r = ReadFile(replayed + "-shots/" + picture);
    EXPECT_EQ(p.empty(), r.empty()) << "frame " << frame << " was written by one run only";
    if (p.empty()) continue;
    ++compared;
    EXPECT_TRUE(p == r) << "frame " << frame << " differs between the visit and its replay";
  }
  EXPECT_GT(compared, 20) << "the visit is longer than " << compared * 25 << " frames";
  const auto prefs = Preferences(played);
  EXPECT_EQ(prefs, Preferences(replayed));
  EXPECT_EQ(Int(prefs, "colorItem0_0_7"), 1) << "the visit bought its color";
  for (const std::string& look : kLooks) EXPECT_TRUE(ReadFile(played + "/" + look) == ReadFile(replayed + "/" + look)) << look;
  EXPECT_EQ(ReadFile(played + "/consent.json"), ReadFile(replayed + "/consent.json"));
}

// Twenty moments drawn from a fixed seed over the whole visit, in five groups of four so each
// group's runs fit a test's time; each run is killed just after its moment's frame (the frame's
// UI map appearing on disk is the signal), then started again.
constexpr int kGroups = 5, kPerGroup = 4;

struct SigkillMoments : AutoplayBinary, ::testing::WithParamInterface<int> {};

TEST_P(SigkillMoments, LoseNoCreditedCoinsGrantNothingUnpaidAndDamageNoSavedLook) {
  const std::string ref = dir + "/reference";
  ASSERT_EQ(Sprayshop(kQuick + " --autoplay --data-dir " + ref, ref + ".out"), 0) << ReadFile(ref + ".out");
  const std::string refLog = ReadFile(ref + ".out");
  std::smatch ran;
  ASSERT_TRUE(std::regex_search(refLog, ran, std::regex(R"(Ran (\d+) frames headless)")));
  const int frames = std::stoi(ran[1]);
  const std::vector<int> balances = Balances(refLog);
  const auto refPrefs = Preferences(ref);
  ASSERT_GE(balances.size(), 3u) << refLog;
  ASSERT_EQ(balances.back(), Int(refPrefs, "coin"));

  std::mt19937 random(20261223);
  std::vector<int> moments;
  for (int i = 0; i < kGroups * kPerGroup; ++i) moments.push_back(std::uniform_int_distribution<int>(1, frames - 1)(random));
  const std::vector<int> mine(moments.begin() + GetParam() * kPerGroup, moments.begin() + (GetParam() + 1) * kPerGroup);

  for (size_t k = 0; k < mine.size(); ++k) {
    const std::string d = fmt::format("{}/kill{}", dir, k), signal = d + "-frame.json";
    const pid_t pid = Launch(fmt::format("{} --autoplay --data-dir {} --ui-map-at {}:{}", kQuick, d, mine[k], signal), d + ".out");
    // Generous: the run goes at whatever speed the machine allows. A run that ends before its moment
    // stops the wait at once.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1'200'000 && !ended && !std::filesystem::exists(signal); ++i) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    const std::string killedLog = ReadFile(d + "/log.txt");
    const std::vector<int> seen = Balances(killedLog);
    std::printf("SIGKILL %d at frame %d of %d, stage %s, balance seen %d\n", GetParam() * kPerGroup + int(k) + 1, mine[k], frames,
                LastStage(killedLog).c_str(), seen.back());
    std::fflush(stdout);
    SCOPED_TRACE(fmt::format("killed at frame {} ({})", mine[k], LastStage(killedLog)));
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before its moment:\n" << ReadFile(d + ".out");

    ASSERT_EQ(Sprayshop(fmt::format("{} --data-dir {} --frames 60", kQuick, d), d + "-restart.out"), 0) << ReadFile(d + "-restart.out");
    EXPECT_NE(ReadFile(d + "-restart.out").find("Scene \"UI\" loaded"), std::string::npos) << "the restart reaches the title";
    const auto prefs = Preferences(d);
    const int coins = Int(prefs, "coin", -1);

    // The balance is one the visit passes through, no earlier than the last one the killed run showed.
    const auto at = std::find(balances.begin(), balances.end(), coins);
    ASSERT_NE(at, balances.end()) << coins << " coins is no balance of the visit";
    const auto last = std::find(balances.begin(), balances.end(), seen.back());
    EXPECT_GE(at - balances.begin(), last - balances.begin()) << "credited coins were lost: " << seen.back() << " seen, " << coins << " after";
    // The color is unlocked exactly when its price is gone.
    EXPECT_EQ(Int(prefs, "colorItem0_0_7") == 1, coins == balances.back()) << "an unlock and its price disagree: " << coins << " coins";

    // A saved look is the reference's (the same strokes) or not there yet; never a damaged file.
    for (const std::string& look : kLooks) {
      const std::string file = d + "/" + look;
      if (!std::filesystem::exists(file)) continue;
      std::string why;
      EXPECT_TRUE(DecodesAt(file, Int(prefs, SizeKey(look) + "Width"), Int(prefs, SizeKey(look) + "Height"), &why)) << look << ": " << why;
      EXPECT_TRUE(ReadFile(file) == ReadFile(ref + "/" + look)) << look << " is neither the previous look nor the new one";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FiveGroupsOfFour, SigkillMoments, ::testing::Range(0, kGroups));

// No title to start from: the demo names the stage and the button it waited for, keeps a
// picture of that moment and exits with 1.
TEST_F(AutoplayBinary, AButtonThatNeverShowsStopsItWithExitCodeOne) {
  const int code = Sprayshop(kRun + " --autoplay --scene PaintCheck --data-dir " + dir + "/d --screenshot-dir " + dir + "/shots", dir + "/out");
  const std::string out = ReadFile(dir + "/out");
  EXPECT_EQ(code, 1) << out;
  EXPECT_NE(out.find("Autoplay stopped at stage 01-consent: \"Title/Level1\" was missing or hidden for over 10 s"), std::string::npos) << out;
  std::string why;
  EXPECT_TRUE(DecodesAt(dir + "/shots/autoplay-failed-01-consent.png", 540, 960, &why)) << why;
  EXPECT_TRUE(std::filesystem::exists(dir + "/shots/autoplay-failed-01-consent.json"));
}

}  // namespace
