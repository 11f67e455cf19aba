// The catalogue loader against a real server on 127.0.0.1: when it fetches, what a new version does
// to the cache, the icon chain, videos, and that no failure touches the cache or the progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "catalogue/catalogue_fixture.h"
#include "platform/core/time.h"
#include "platform/storage/files.h"
#include "platform/render/texture.h"
#include "platform/storage/preferences.h"
#include "platform/web/curl_client.h"
#include "platform/web/web_worker.h"
#include "common/png_claiming.h"

namespace sp::test {
namespace {

// Runs the loader against the fixture's server and judges it by what it leaves behind: the
// requests the server saw, the files under the data directory, the stored preferences and the
// fixture's icon and video events. Routes, preferences and cache files are set before Start,
// because the loader reads them as the game comes up; frames are then stepped until an event comes
// or a limit is reached. Seeding the served version keeps the cached icons, while another version
// triggers the wipe and the prefetch. Tests that switch deterministic time off let downloads and
// decoding run at their own pace.
constexpr const char* kCatalogue = "/app/jsons/android.json";

// Searching backwards from position 0 can match only at the start, so this is a prefix test that
// leaves the rest of the file alone.
bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG", 0) == 0; }

// --- When the catalogue is fetched ---

struct FreshCase {
  // Becomes the test's name suffix, so gtest needs it unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* loadedJsonTime;  // "" : never loaded
  const char* now;
  const char* cache;           // the cached android.json; nullptr: none; "STANDARD": the served catalogue
  bool fetches;
};
// gtest finds this by argument lookup; without it a failure would print the struct as raw bytes.
void PrintTo(const FreshCase& c, std::ostream* os) { *os << c.name; }

class Freshness : public CatalogueTest, public ::testing::WithParamInterface<FreshCase> {};

TEST_P(Freshness, FetchesUnlessLoadedOnTheSameUtcDayWithAGoodCache) {
  const FreshCase& c = GetParam();
  ServeStandard();
  // The stored version equals the served one, so no icon prefetch mixes with the question of
  // whether the catalogue is asked for.
  Seed({{"loadedJsonTime", c.loadedJsonTime}}, {{"updated", 3}});
  // A null cache must be tested first: building a std::string from nullptr is undefined.
  if (c.cache) WriteDataFile("android.json", std::string(c.cache) == "STANDARD" ? StandardCatalogue() : c.cache);
  Start(c.now);
  ASSERT_TRUE(RunUntil([&] { return allIconsEvents > 0; }, 10));
  EXPECT_EQ(server.Count(kCatalogue), c.fetches ? 1 : 0);
  ASSERT_TRUE(sever->data());
  EXPECT_EQ(sever->data()->moreGamesList.size(), 4u);
}

// The day decides, not the time elapsed: 00:01 to 23:59 is 23 hours 58 minutes and makes no
// request, while 23:58 to 00:02 is 4 minutes and makes one. An unreadable time, a missing cache
// file or one that does not parse also leads to a request.
INSTANTIATE_TEST_SUITE_P(
    Cases, Freshness,
    ::testing::Values(FreshCase{"NeverLoaded", "", "2026-03-01T12:00:00Z", nullptr, true},
                      FreshCase{"EarlierTheSameDay", "2026-03-01T00:01:00Z", "2026-03-01T23:59:00Z", "STANDARD", false},
                      FreshCase{"MinutesAcrossMidnight", "2026-02-28T23:58:00Z", "2026-03-01T00:02:00Z", "STANDARD", true},
                      FreshCase{"UnreadableTime", "yesterday", "2026-03-01T12:00:00Z", "STANDARD", true},
                      FreshCase{"TodayWithoutCache", "2026-03-01T08:00:00Z", "2026-03-01T12:00:00Z", nullptr, true},
                      FreshCase{"TodayWithGarbageCache", "2026-03-01T08:00:00Z", "2026-03-01T12:00:00Z", "{\"moreGames", true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Versions and the icon cache ---

TEST_F(CatalogueTest, AnUnchangedVersionRaisesAtOnceAndLeavesTheCachedIconsAlone) {
  ServeStandard(3);
  Seed({}, {{"updated", 3}});
  // Plain text, not an image, so a download over it would show in the content.
  WriteDataFile("MoreGamesImgs/a.png", "cached icon");
  Start("2026-03-01T12:00:00Z");
  RunFrames(2);  // the catalogue arrives at the frame after the request
  EXPECT_EQ(allIconsEvents, 1);
  EXPECT_EQ(ReadDataFile("MoreGamesImgs/a.png"), "cached icon");
  for (auto& r : server.requests()) EXPECT_EQ(r.find("/app/imgs/"), std::string::npos) << r;
  // The load time is stored even though the version is unchanged; a later start on the same day
  // can then use the cache.
  EXPECT_FALSE(Preferences::instance().GetString("loadedJsonTime").empty());
}

TEST_F(CatalogueTest, ANewVersionWipesTheCacheAndFetchesEveryIconThenRecordsIt) {
  ServeStandard(4);
  server.Set("/app/imgs/b.jpg", Route{.body = "gone", .status = 404});  // one icon fails; the chain goes on
  // Both videos start out marked complete, so the reset has something to clear.
  Seed({}, {{"updated", 3}, {"video_a.mp4", 1}, {"video_c.mp4", 1}});
  WriteDataFile("MoreGamesImgs/old.png", "old");
  WriteDataFile("MoreGamesVideos/old.mp4", "old");
  Start("2026-03-01T12:00:00Z");
  RunFrames(2);
  EXPECT_FALSE(DataFileExists("MoreGamesImgs/old.png"));
  EXPECT_FALSE(DataFileExists("MoreGamesVideos/old.mp4"));
  EXPECT_EQ(allIconsEvents, 0);
  // Should the run end here, the stored 3 still differs from the served 4, and the next start
  // begins the fetch again.
  EXPECT_EQ(Preferences::instance().GetInt("updated", -1), 3);  // not until the last icon
  ASSERT_TRUE(RunUntil([&] { return allIconsEvents > 0; }, 20));
  std::vector<std::string> icons;
  for (auto& r : server.requests())
    if (r.starts_with("/app/imgs/")) icons.push_back(r);
  std::sort(icons.begin(), icons.end());  // side by side: asked for in any order
  EXPECT_EQ(icons, (std::vector<std::string>{"/app/imgs/a.png", "/app/imgs/b.jpg", "/app/imgs/c.png", "/app/imgs/game.png"}));
  EXPECT_TRUE(IsPng(ReadDataFile("MoreGamesImgs/a.png")));
  EXPECT_TRUE(IsPng(ReadDataFile("MoreGamesImgs/c.png")));
  // The 404 leaves no file, yet the version is recorded and the event raised once: a failed icon
  // does not block the rest.
  EXPECT_FALSE(DataFileExists("MoreGamesImgs/b.jpg"));
  EXPECT_EQ(Preferences::instance().GetInt("updated", -1), 4);
  EXPECT_EQ(allIconsEvents, 1);
  // Both flags were reset; only the video drawn since can be complete.
  ASSERT_TRUE(RunUntil([&] { return !videoEvents.empty(); }, 10));
  // One flag at 1 and the other at 0 add up to 1. Flags left alone would give 2, and a missing one
  // reads as -1 and gives 0.
  EXPECT_EQ(Preferences::instance().GetInt("video_a.mp4", -1) + Preferences::instance().GetInt("video_c.mp4", -1), 1);
}

TEST_F(CatalogueTest, AnEmptyListIsNeverRecordedSoItIsFetchedAgain) {
  server.SetFile(kCatalogue, "{\"updated\": 9, \"moreGamesList\": []}");
  Start("2026-03-01T12:00:00Z");
  RunFrames(5);
  // Parsed data shows that the reply was accepted, so the missing records below come from the
  // empty list.
  ASSERT_TRUE(sever->data());
  EXPECT_EQ(allIconsEvents, 0);
  EXPECT_EQ(Preferences::instance().GetString("loadedJsonTime"), "");
  EXPECT_EQ(Preferences::instance().GetInt("updated", -1), -1);
}

// One call of the icon callback. The frame is the test's own counter, which is 0 for a call made
// inside LoadMoreGamesImgsFromLocal.
struct IconArrival {
  int index{-1};
  bool texture{false};
  long long frame{0};
};

// A set forgets repeats, so callers check the number of arrivals as well: four arrivals 0, 1, 1, 3
// give just {0, 1, 3}.
std::set<int> Indices(const std::vector<IconArrival>& got) {
  std::set<int> out;
  for (const IconArrival& a : got) out.insert(a.index);
  return out;
}

TEST_F(CatalogueTest, CachedIconsArriveAtOnceAndTheRestFromTheServerWhileThePrefetchRuns) {
  ServeStandard(4);
  Seed({}, {{"updated", 3}});
  Start("2026-03-01T12:00:00Z");
  RunFrames(2);  // accepted; the prefetch has asked for its first icon
  ASSERT_TRUE(sever->data());
  // The list asks for its icons while the prefetch is still going: nothing is cached yet.
  std::vector<IconArrival> got;
  long long frame = 0;
  // frame is captured by reference, so an arrival records the value the loop below has at that
  // moment.
  sever->LoadMoreGamesImgsFromLocal(sever->data()->moreGamesList, [&](std::shared_ptr<Texture> t, int i) { got.push_back({i, t != nullptr, frame}); });
  EXPECT_TRUE(got.empty());
  for (frame = 1; frame < 20 && got.size() < 4; ++frame) RunFrames(1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(Indices(got), (std::set<int>{0, 1, 2, 3}));  // downloads end in any order
  // The prefetch has to finish first, so that the files are on disk for the second half.
  ASSERT_TRUE(RunUntil([&] { return allIconsEvents > 0; }, 20));

  // Now from the cache, all within the call, except the one whose file is gone and those after it.
  std::filesystem::remove(dataDir + "/MoreGamesImgs/c.png");
  got.clear();
  frame = 0;
  sever->LoadMoreGamesImgsFromLocal(sever->data()->moreGamesList, [&](std::shared_ptr<Texture> t, int i) { got.push_back({i, t != nullptr, frame}); });
  // c.png is index 2, so 0 and 1 come inside the call. Index 3 waits too although its file exists,
  // since the cache pass ends at the first gap.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].index, 0);
  EXPECT_EQ(got[1].index, 1);
  EXPECT_TRUE(got[0].texture && got[1].texture);
  for (frame = 1; frame < 20 && got.size() < 4; ++frame) RunFrames(1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(Indices(got), (std::set<int>{0, 1, 2, 3}));
  EXPECT_GT(got[2].frame, 0);
  EXPECT_TRUE(DataFileExists("MoreGamesImgs/c.png"));
}

// Outside fixed-step runs (a phone), cached icons are read and decoded off the frame thread and
// handed over one a frame, in order; from a missing one on, the rest come from the server.
struct RealTimeCacheCase {
  const char* name;
  const char* missing;  // under MoreGamesImgs; nullptr: all cached
  int fromServer;       // icons fetched again
};
void PrintTo(const RealTimeCacheCase& c, std::ostream* os) { *os << c.name; }

class RealTimeCache : public CatalogueTest, public ::testing::WithParamInterface<RealTimeCacheCase> {};

TEST_P(RealTimeCache, CachedIconsArriveOneAFrameInOrder) {
  const RealTimeCacheCase& c = GetParam();
  ServeStandard(4);
  Seed({}, {{"updated", 3}});
  Start("2026-03-01T12:00:00Z");
  ASSERT_TRUE(RunUntil([&] { return allIconsEvents > 0; }, 20));
  if (c.missing) std::filesystem::remove(dataDir + "/MoreGamesImgs/" + c.missing);
  auto iconRequests = [&] {
    const auto r = server.requests();
    return std::count_if(r.begin(), r.end(), [](const std::string& p) { return p.starts_with("/app/imgs/"); });
  };
  // The prefetch has already asked for icons; the difference from this count covers just the load
  // under test.
  const auto asked = iconRequests();

  Time::setDeterministic(false);
  std::vector<IconArrival> got;
  long long frame = 0;
  sever->LoadMoreGamesImgsFromLocal(sever->data()->moreGamesList, [&](std::shared_ptr<Texture> t, int i) { got.push_back({i, t != nullptr, frame}); });
  EXPECT_TRUE(got.empty());
  WebWorker& decoder = harness->runtime().engine().GetSystem<CurlClient>()->worker();
  for (frame = 1; frame < 2000 && got.size() < 4; ++frame) {
    decoder.WaitIdle();  // what arrived is decoded, so only the one-a-frame rule holds icons back
    RunFrames(1);
  }
  ASSERT_EQ(got.size(), 4u);
  // Cached icons come in order, one a frame; those fetched again arrive as their downloads end.
  const int cachedCount = 4 - c.fromServer;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(got[size_t(i)].texture) << i;
    // Refetched icons have no promised order, so the index and frame checks stop at cachedCount:
    // with two from the server, just arrivals 0 and 1 are checked.
    if (i >= cachedCount) continue;
    EXPECT_EQ(got[size_t(i)].index, i);
    if (i > 0) {
      EXPECT_GT(got[size_t(i)].frame, got[size_t(i - 1)].frame) << i;
    }
  }
  EXPECT_EQ(Indices(got), (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(iconRequests() - asked, c.fromServer);
  if (c.missing) {
    EXPECT_TRUE(DataFileExists(std::string("MoreGamesImgs/") + c.missing));
  }
}

// c.png is third of four, so it and the one behind it are fetched again, hence 2.
INSTANTIATE_TEST_SUITE_P(Cases, RealTimeCache,
                         ::testing::Values(RealTimeCacheCase{"AllCached", nullptr, 0}, RealTimeCacheCase{"ThirdMissing", "c.png", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Limits: long catalogues, slow servers, huge icons ---


std::string LongCatalogue(int games) {
  std::string s = "{\"updated\":8,\"moreGamesList\":[";
  for (int i = 0; i < games; ++i)
    s += fmt::format("{}{{\"id\":\"com.test.g{}\",\"imgURL\":\"imgs/g{}.png\",\"videoURL\":\"videos/g{}.mp4\"}}", i ? "," : "", i, i, i);
  return s + "]}";
}

// Reads four bytes with the highest first: 00 00 10 00 gives 4096. Going through uint8_t matters,
// since a signed char of 0xFF would widen to 0xFFFFFFFF and fill the upper bytes. The caller makes
// sure that at + 3 lies within the string.
std::uint32_t BigEndian(const std::string& b, size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 | std::uint32_t(std::uint8_t(b[at + 2])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 3]));
}

// Transactions committed to the store since its log last restarted: the commit frames of its
// write-ahead log that carry the log's current salt.
int CommitsInLog(const std::string& walPath) {
  const std::string wal = Files::ReadText(walPath).value_or("");
  if (wal.size() < 32) return 0;
  // In SQLite's 32-byte log header the page size is at offset 8 and the two salts at 16 and 20.
  const std::uint32_t page = BigEndian(wal, 8), salt1 = BigEndian(wal, 16), salt2 = BigEndian(wal, 20);
  int commits = 0;
  // A frame is a 24-byte header plus one page: with 4096-byte pages they start at 32, 4152, 8272.
  // The bound leaves out a frame cut off at the end. In the frame header, offset 4 is non-zero
  // just for a commit, and offsets 8 and 12 repeat the salts; frames left from before a restart
  // carry old ones.
  for (size_t at = 32; at + 24 + page <= wal.size(); at += 24 + page)
    if (BigEndian(wal, at + 8) == salt1 && BigEndian(wal, at + 12) == salt2 && BigEndian(wal, at + 4) != 0) ++commits;
  return commits;
}

TEST_F(CatalogueTest, ALongCatalogueKeepsItsFirst200GamesWithOneLogLine) {
  server.SetFile(kCatalogue, LongCatalogue(10000));
  Start("2026-03-01T12:00:00Z");
  ASSERT_TRUE(RunUntil([&] { return sever->data() != nullptr; }, 10));
  ASSERT_EQ(sever->data()->moreGamesList.size(), MoreGamesData::kMaxGames);
  // Ids count from 0, so g199 at the end shows that the first 200 were kept.
  EXPECT_EQ(sever->data()->moreGamesList.back().id, "com.test.g199");
  EXPECT_LE(sever->videoList.size(), MoreGamesData::kMaxGames);
  int lines = 0;
  for (auto& l : Log::Lines()) lines += l.text.find("lists 10000 games; only the first 200 are used") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(CatalogueTest, ANewVersionResetsEveryVideoFlagInOneTransaction) {
  server.SetFile(kCatalogue, LongCatalogue(150));
  Start("2026-03-01T12:00:00Z");
  RunFrames(1);
  const int before = CommitsInLog(dataDir + "/preferences.sqlite-wal");
  ASSERT_TRUE(RunUntil([&] { return sever->data() != nullptr; }, 10));
  // Nothing was seeded, so 0 instead of the default -1 proves that the flag was written.
  EXPECT_EQ(Preferences::instance().GetInt("video_g149.mp4", -1), 0);
  // The flags, and perhaps the video drawn; never one commit per flag.
  EXPECT_LE(CommitsInLog(dataDir + "/preferences.sqlite-wal") - before, 5);
}

TEST_F(CatalogueTest, AnIconClaimingMoreThan1024PxIsRefusedUndecodedAndNotCached) {
  ServeStandard(4);
  // At four bytes a pixel, 16000 x 16000 would decode to 1,024,000,000 bytes, so the size has to
  // be judged before decoding.
  server.SetFile("/app/imgs/b.jpg", test::PngClaimingText(16000, 16000));
  server.SetFile("/app/imgs/c.png", test::PngClaimingText(1025, 8));
  Start("2026-03-01T12:00:00Z");
  ASSERT_TRUE(RunUntil([&] { return allIconsEvents > 0; }, 20));
  EXPECT_TRUE(DataFileExists("MoreGamesImgs/a.png"));
  EXPECT_FALSE(DataFileExists("MoreGamesImgs/b.jpg"));
  EXPECT_FALSE(DataFileExists("MoreGamesImgs/c.png"));
  EXPECT_TRUE(Logged({"/app/imgs/b.jpg", "claims 16000 x 16000 pixels", "1024"}));
  EXPECT_TRUE(Logged({"/app/imgs/c.png", "claims 1025 x 8 pixels"}));
}

TEST_F(CatalogueTest, ACachedIconOverTheLimitIsRefusedUndecodedAndFetchedAgain) {
  ServeStandard(3);
  Seed({}, {{"updated", 3}});
  // The version is unchanged, so the oversized file survives the start and is met by the load
  // below.
  WriteDataFile("MoreGamesImgs/a.png", test::PngClaimingText(8192, 8192));
  Start("2026-03-01T12:00:00Z");
  ASSERT_TRUE(RunUntil([&] { return allIconsEvents > 0; }, 10));
  std::vector<IconArrival> got;
  sever->LoadMoreGamesImgsFromLocal(sever->data()->moreGamesList, [&](std::shared_ptr<Texture> t, int i) { got.push_back({i, t != nullptr, 0}); });
  ASSERT_TRUE(RunUntil([&] { return got.size() == 4; }, 20));
  EXPECT_TRUE(Logged({"MoreGamesImgs/a.png", "claims 8192 x 8192 pixels"}));
  EXPECT_TRUE(got[0].texture);  // the server's own, small one
  EXPECT_EQ(server.Count("/app/imgs/a.png"), 1);
  EXPECT_EQ(ReadDataFile("MoreGamesImgs/a.png"), SmallPng());
}

TEST_F(CatalogueTest, AnIconThatNeverAnswersHoldsBackNoOther) {
  ServeStandard(3);
  Seed({}, {{"updated", 3}});  // no prefetch: the strip's request is the only one
  server.Set("/app/imgs/a.png", Route{.how = Misbehave::Silent});
  // A stall limit of 30 seconds keeps the silent request from timing out while the others arrive.
  Start("2026-03-01T12:00:00Z", 30);
  ASSERT_TRUE(RunUntil([&] { return allIconsEvents > 0; }, 10));
  Time::setDeterministic(false);
  std::vector<IconArrival> got;
  sever->LoadMoreGamesImgsFromLocal(sever->data()->moreGamesList, [&](std::shared_ptr<Texture> t, int i) { got.push_back({i, t != nullptr, 0}); });
  ASSERT_TRUE(RunUntil([&] { return got.size() >= 3; }, 100000));
  std::vector<int> indexes;
  for (auto& g : got) indexes.push_back(g.index);
  std::sort(indexes.begin(), indexes.end());  // as each arrived
  EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3}));  // a.png is still on its way
}

// --- Videos ---

TEST_F(CatalogueTest, AVideoIsStreamedToItsFileAndMarkedCompleteThenServedFromTheCache) {
  ServeStandard(3);
  Seed({}, {{"updated", 3}});
  Start("2026-03-01T12:00:00Z");
  ASSERT_TRUE(RunUntil([&] { return !videoEvents.empty(); }, 10));
  // Copies the pair, because LoadVideo below adds to videoEvents, and growing the vector would
  // leave references dangling.
  auto [path, id] = videoEvents[0];
  const std::string name = path.substr(path.rfind('/') + 1);
  EXPECT_TRUE(name == "a.mp4" || name == "c.mp4") << name;  // never this game's own video
  EXPECT_EQ(id, name == "a.mp4" ? "com.test.alpha" : "com.test.gamma");
  EXPECT_EQ(ReadDataFile("MoreGamesVideos/" + name).size(), 50000u);
  EXPECT_EQ(Preferences::instance().GetInt("video_" + name), 1);
  EXPECT_FALSE(sever->isVideoLoading);
  // Four games less the one without a video and this game itself leave a.mp4 and c.mp4 to draw
  // from.
  EXPECT_EQ(sever->videoList.size(), 2u);
  const int asked = server.Count("/app/videos/" + name);
  sever->LoadVideo(false);  // complete on disk: no second download
  // No frame runs in between, so the cached video is announced inside the call.
  EXPECT_EQ(videoEvents.size(), 2u);
  EXPECT_EQ(server.Count("/app/videos/" + name), asked);
}

TEST_F(CatalogueTest, AnInterruptedVideoIsNotMarkedAndIsFetchedWholeAtTheNextAttempt) {
  ServeStandard(3);
  for (const char* v : {"/app/videos/a.mp4", "/app/videos/c.mp4"})
    server.Set(v, Route{.body = std::string(80000, 'v'), .how = Misbehave::CloseMidBody});
  Seed({}, {{"updated", 3}});
  Start("2026-03-01T12:00:00Z");
  RunFrames(4);
  EXPECT_TRUE(videoEvents.empty());
  EXPECT_FALSE(sever->isVideoLoading);
  for (const char* name : {"a.mp4", "c.mp4"}) {
    EXPECT_FALSE(DataFileExists(std::string("MoreGamesVideos/") + name)) << name;
    // Neither the final file nor a .download file may be left, so the cut-off bytes cannot be
    // taken for a whole video.
    EXPECT_FALSE(DataFileExists(std::string("MoreGamesVideos/") + name + ".download")) << name;
    EXPECT_EQ(Preferences::instance().GetInt(std::string("video_") + name), 0);
  }
  // A different letter from the first body, so bytes kept from the broken attempt would show.
  for (const char* v : {"/app/videos/a.mp4", "/app/videos/c.mp4"}) server.SetFile(v, std::string(80000, 'w'));
  sever->LoadVideo(false);
  ASSERT_TRUE(RunUntil([&] { return !videoEvents.empty(); }, 5));
  EXPECT_EQ(ReadDataFile("MoreGamesVideos/" + videoEvents[0].first.substr(videoEvents[0].first.rfind('/') + 1)), std::string(80000, 'w'));
}

TEST_F(CatalogueTest, APartialVideoLeftByAnEarlierRunIsReplaced) {
  ServeStandard(3);
  // A file with its flag at 0 counts as unfinished: the flag decides, not the file's presence.
  Seed({}, {{"updated", 3}, {"video_a.mp4", 0}, {"video_c.mp4", 0}});
  WriteDataFile("MoreGamesVideos/a.mp4", "partial");
  WriteDataFile("MoreGamesVideos/c.mp4", "partial");
  Start("2026-03-01T12:00:00Z");
  ASSERT_TRUE(RunUntil([&] { return !videoEvents.empty(); }, 10));
  const std::string name = videoEvents[0].first.substr(videoEvents[0].first.rfind('/') + 1);
  EXPECT_EQ(ReadDataFile("MoreGamesVideos/" + name).size(), 50000u);
}

TEST_F(CatalogueTest, HidingTheLoaderCancelsItsVideoAndAllowsTheNextOne) {
  ServeStandard(3);
  for (const char* v : {"/app/videos/a.mp4", "/app/videos/c.mp4"}) server.Set(v, Route{.how = Misbehave::Stall, .generatedSize = 1000});
  Seed({}, {{"updated", 3}});
  Start("2026-03-01T12:00:00Z", 30);
  Time::setDeterministic(false);  // the stalled download stays in flight
  ASSERT_TRUE(RunUntil([&] { return sever->isVideoLoading && sever->curLoadVideoPath; }, 2000));
  sever->sceneObject().SetActive(false);
  EXPECT_FALSE(sever->isVideoLoading);
  EXPECT_FALSE(sever->curLoadVideoPath);
  for (auto& f : FilesUnderData()) EXPECT_EQ(f.find(".download"), std::string::npos) << f;
  sever->sceneObject().SetActive(true);
  sever->LoadVideo(false);
  EXPECT_TRUE(sever->isVideoLoading);
}

// --- Failures keep the cache and the progress ---

struct FailCase {
  const char* name;
  Route route;
  bool tls;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class CatalogueFailure : public CatalogueTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(CatalogueFailure, NoCatalogueThisRunTheCacheAsItWasAndTheNextStartRetries) {
  const FailCase& c = GetParam();
  LoopbackServer tls(true);
  server.Set(kCatalogue, c.route);
  server.Set("/elsewhere", Route{.redirectTo = "ftp://127.0.0.1/app/jsons/android.json"});
  // The HTTPS server has a good catalogue, so its self-signed certificate is what makes that case
  // fail.
  tls.SetFile(kCatalogue, StandardCatalogue());
  const std::string cached = "{\"updated\":3,\"moreGamesList\":[]}";
  WriteDataFile("android.json", cached);
  Seed({}, {{"coin", 77}, {"updated", 3}});
  Start("2026-03-01T12:00:00Z", 0.3, c.tls ? tls.base() + "/app/" : "");
  RunFrames(3);
  // A failed fetch leaves data() null; the cached file is not used in its place.
  EXPECT_EQ(sever->data(), nullptr);
  EXPECT_EQ(allIconsEvents, 0);
  EXPECT_TRUE(videoEvents.empty());
  EXPECT_EQ(ReadDataFile("android.json"), cached);
  int warnings = 0;
  for (auto& line : Log::Lines()) warnings += line.level != LogLevel::Info;
  EXPECT_EQ(warnings, 1);
  for (auto& f : FilesUnderData()) EXPECT_TRUE(f.find(".download") == std::string::npos && f.find(".tmp") == std::string::npos) << f;
  auto prefs = PreferenceRows();
  EXPECT_EQ(prefs["coin"], "77");
  // Without a stored load time the next start asks for the catalogue again. count is used because
  // operator[] would insert the key.
  EXPECT_EQ(prefs.count("loadedJsonTime"), 0u);
}

// OverTheCap sends (1 << 20) + 1 = 1,048,577 bytes, one more than 1 MiB. The redirect case takes
// two hops: to /elsewhere, a route set in the test, and from there to an ftp address.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueFailure,
    ::testing::Values(FailCase{"NotFound", Route{.body = "no", .status = 404}, false},
                      FailCase{"Stalled", Route{.how = Misbehave::Stall, .generatedSize = 100}, false},
                      FailCase{"OverTheCap", Route{.how = Misbehave::Chunked, .generatedSize = (1 << 20) + 1}, false},
                      FailCase{"Garbage", Route{.body = "<html><body>502 Bad Gateway</body></html>"}, false},
                      FailCase{"RedirectToAnotherScheme", Route{.redirectTo = "/elsewhere"}, false},
                      FailCase{"SelfSignedHttps", Route{}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Which store and catalogue a start uses ---

TEST_F(CatalogueTest, TheStoreChoosesTheCatalogueAndHalfOfTranssionStartsUseGooglePlay) {
  ServeStandard();
  Start("2026-03-01T12:00:00Z");
  struct Row {
    Platforms set;
    const char* json;
  };
  for (Row r : {Row{Platforms::iOS, "jsons/android.json"}, Row{Platforms::amazon, "jsons/amazon.json"},
                Row{Platforms::huawei, "jsons/huawei.json"}, Row{Platforms::onstore, "jsons/onestore.json"},
                Row{Platforms(9), "jsons/android.json"}}) {
    SceneObject* o = SceneObject::Create("Other");
    // Inactive while m_platform is set, because the component picks its address when it becomes
    // active.
    o->SetActive(false);
    auto* s = o->AddComponent<MoreGamesSever>();
    s->m_platform = r.set;
    o->SetActive(true);
    EXPECT_EQ(s->JSON_URL, r.json) << int(r.set);
    SceneObject::DestroyNow(o);
  }
  int googlePlay = 0;
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = SceneObject::Create("Transsion");
    o->SetActive(false);
    auto* s = o->AddComponent<MoreGamesSever>();
    s->m_platform = Platforms::transsion;
    o->SetActive(true);
    googlePlay += s->platform() == Platforms::googlePlay;
    EXPECT_EQ(s->JSON_URL, s->platform() == Platforms::googlePlay ? "jsons/android.json" : "jsons/transsion.json");
    SceneObject::DestroyNow(o);
  }
  // For 200 even draws the mean is 100 and the standard deviation about 7.1, so 70 and 130 lie
  // more than four deviations away and chance failures are very rare.
  EXPECT_GT(googlePlay, 70);
  EXPECT_LT(googlePlay, 130);
}

}  // namespace
}  // namespace sp::test
