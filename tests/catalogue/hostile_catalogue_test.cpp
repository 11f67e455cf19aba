// Catalogues a hostile or broken server might send. None may crash the game, write outside the two
// cache folders, reach a store with an unchecked id, or change a preference the catalogue does not own.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/catalogue_fixture.h"

namespace sp::test {
namespace {

// Serves one bad catalogue per table row to a real game run and checks what it leaves behind. Each
// run starts with a good cached catalogue and some stored progress, both written before Start.
// After a few frames the test compares the accepted entries with the row, then walks the data
// directory, its parent and the stored preferences for anything that should not be there. A row
// either loses single entries or has its whole document refused, and in the second case the cache
// must stay as it was.
struct Hostile {
  const char* name;
  std::string body;
  std::int64_t generatedSize{0};  // a body this large instead
  bool accepted{false};           // a catalogue is accepted this run
  size_t kept{0};                 // entries left in it
  size_t videos{0};               // entries kept with a video (this game's own counted)
};
// gtest finds this function by its name and signature when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

// The values go in unescaped, so a case can place its own escapes in the document. An empty video
// leaves the key out altogether.
std::string Entry(const std::string& id, const std::string& img, const std::string& video = "") {
  std::string e = "{\"id\":\"" + id + "\",\"imgURL\":\"" + img + "\"";
  if (!video.empty()) e += ",\"videoURL\":\"" + video + "\"";
  return e + "}";
}

// Version 5 differs from the version 2 stored by the test, so an accepted list counts as new and
// goes through the wipe and the icon downloads.
std::string List(const std::vector<std::string>& entries) {
  std::string s = "{\"updated\":5,\"moreGamesList\":[";
  for (size_t i = 0; i < entries.size(); ++i) s += (i ? "," : "") + entries[i];
  return s + "]}";
}

const std::string kGood = Entry("com.test.alpha", "imgs/a.png", "videos/a.mp4");

// The columns after the body are generatedSize, accepted, kept and videos. Where kGood is listed
// with a refused entry, the row ends in 1, 1: kGood alone remains, along with its video. A refused
// document has zeros there.
std::vector<Hostile> Cases() {
  // The body is unescaped once before the JSON parser sees it, so the number of backslashes
  // decides what breaks. A served com.evil\"x turns into a bare quote that ends the string early,
  // and the whole document fails. A served com.evil\\\"x turns into com.evil\"x, which is valid
  // JSON, so only that entry is dropped for its id. The two NUL rows differ in the same way.
  return {
      {"IdWithAmpersand", List({kGood, Entry("com.evil&calc", "imgs/b.png")}), 0, true, 1, 1},
      {"IdWithSemicolon", List({kGood, Entry("com.evil;rm", "imgs/b.png")}), 0, true, 1, 1},
      {"IdWithSingleQuote", List({kGood, Entry("com.evil'x", "imgs/b.png")}), 0, true, 1, 1},
      {"IdWithEscapedQuoteBreaksTheDocument", List({kGood, Entry("com.evil\\\"x", "imgs/b.png")}), 0, false, 0, 0},
      {"IdWithJsonEscapedQuote", List({kGood, Entry("com.evil\\\\\\\"x", "imgs/b.png")}), 0, true, 1, 1},
      {"NameDotDot", List({kGood, Entry("com.test.b", "imgs/..")}), 0, true, 1, 1},
      {"NameDot", List({kGood, Entry("com.test.b", "imgs/.")}), 0, true, 1, 1},
      {"EscapedSlashesClimbOut", List({kGood, Entry("com.test.b", "..\\\\/..\\\\/..\\\\/x.png")}), 0, true, 1, 1},
      {"PercentEncodedClimb", List({kGood, Entry("com.test.b", "%2e%2e/%2e%2e/x.png")}), 0, true, 1, 1},
      {"NulEscape", List({kGood, Entry("com.test.b", "imgs/b\\u0000.png")}), 0, false, 0, 0},
      {"JsonNulEscape", List({kGood, Entry("com.test.b", "imgs/b\\\\u0000.png")}), 0, true, 1, 1},
      {"LongName", List({kGood, Entry("com.test.b", "imgs/" + std::string(200, 'n') + ".png")}), 0, true, 1, 1},
      {"PreferenceKeysAsVideoNames", List({Entry("com.test.b", "imgs/b.png", "coin"), Entry("com.test.c", "imgs/c.png", "updated")}), 0, true, 2, 0},
      {"VideoClimbsOut", List({Entry("com.test.b", "imgs/b.png", "../../x.mp4")}), 0, true, 1, 0},
      {"FileAddressIsJustAPathUnderTheBase", List({kGood, Entry("com.test.b", "file:///etc/passwd")}), 0, true, 2, 1},
      {"DeepNesting", std::string(100000, '[') + std::string(100000, ']'), 0, false, 0, 0},
      {"HundredMegabytes", "", 100 << 20, false, 0, 0},
      {"InvalidEscape", List({kGood, Entry("com.test.b", "imgs/\\qb.png")}), 0, false, 0, 0},
      {"WrongShapeArray", "[1,2,3]", 0, false, 0, 0},
      {"WrongShapeListIsObject", "{\"moreGamesList\":{\"a\":1}}", 0, false, 0, 0},
      {"WrongShapeEntryIsNumber", "{\"moreGamesList\":[7]}", 0, false, 0, 0},
      {"WrongShapeVersionIsText", "{\"updated\":\"new\",\"moreGamesList\":[]}", 0, false, 0, 0},
  };
}

class HostileCatalogue : public CatalogueTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileCatalogue, StaysInsideTheCacheAndLeavesTheProgressAlone) {
  const Hostile& c = GetParam();
  // The server produces the large body itself, so the table does not have to hold 104857600 bytes.
  if (c.generatedSize) server.Set("/app/jsons/android.json", Route{.how = Misbehave::Chunked, .generatedSize = c.generatedSize});
  else server.SetFile("/app/jsons/android.json", c.body);
  // The icons all exist, so nothing but the catalogue itself can set one case apart from another.
  for (const char* icon : {"/app/imgs/a.png", "/app/imgs/b.png", "/app/imgs/c.png"}) server.SetFile(icon, SmallPng());
  server.SetFile("/app/videos/a.mp4", std::string(1000, 'v'));
  const std::string goodCache = List({kGood});
  WriteDataFile("android.json", goodCache);
  Seed({}, {{"coin", 4321}, {"colorItem0_0_0", 1}, {"updated", 2}});
  Start("2026-03-01T12:00:00Z", 1);
  RunFrames(12);
  // For a refused body data() has to be null: the good catalogue in the cache is not used in its
  // place during this run.
  ASSERT_EQ(sever->data() != nullptr, c.accepted);
  if (c.accepted) {
    EXPECT_EQ(sever->data()->moreGamesList.size(), c.kept);
    size_t videos = 0;
    for (auto& g : sever->data()->moreGamesList) videos += !g.videoURL.empty();
    EXPECT_EQ(videos, c.videos);
  } else {
    EXPECT_EQ(ReadDataFile("android.json"), goodCache);  // a body that does not parse never replaces the cache
  }
  // Only the catalogue file, the two cache folders, the store and the log are under the data directory.
  for (const std::string& f : FilesUnderData()) {
    // The database is matched by prefix because SQLite may keep journal files beside it under the
    // same name.
    const bool allowed = f == "android.json" || f == "log.txt" || f.starts_with("preferences.sqlite") ||
                         ((f.starts_with("MoreGamesImgs/") || f.starts_with("MoreGamesVideos/")) && f.find('/', 16) == std::string::npos);
    EXPECT_TRUE(allowed) << f;
  }
  // The data directory lies inside this outer one, so a file that climbed a single level would
  // appear next to "data".
  std::set<std::string> outside;
  for (auto& e : std::filesystem::directory_iterator(outer.path())) outside.insert(e.path().filename().string());
  EXPECT_EQ(outside, std::set<std::string>{"data"});
  auto prefs = PreferenceRows();
  // A missing key reads as an empty string here and fails the comparison just as a changed value
  // does.
  EXPECT_EQ(prefs["coin"], "4321");
  EXPECT_EQ(prefs["colorItem0_0_0"], "1");
  // A preference key made up from catalogue text would fail here unless it carries the "video_"
  // prefix.
  for (auto& [key, value] : prefs)
    EXPECT_TRUE(key == "coin" || key == "colorItem0_0_0" || key == "updated" || key == "loadedJsonTime" || key.starts_with("video_")) << key;
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, HostileCatalogue, ::testing::ValuesIn(Cases()), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp::test
