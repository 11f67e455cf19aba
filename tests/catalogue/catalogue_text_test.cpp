// The text rules a catalogue server's data passes through before it names a file or a store page.
#include <gtest/gtest.h>

#include "catalogue/catalogue_text.h"
#include "catalogue/more_games_data.h"

namespace sp {
namespace {

// Checks the text functions that catalogue data goes through, mostly as tables of inputs with
// their expected results. The first tests cover the single rules: file names, whitespace, escapes,
// identifiers, video names and addresses. The MoreGamesData tests then check the parser, and last
// the download path, which strips whitespace, decodes escapes and only then parses. No server,
// scene or harness is needed.
TEST(CatalogueText, TransURLNameTakesTheLastSegmentAndCutsTheQuery) {
  struct Row {
    const char* in;
    const char* out;
  };
  // The last slash is found before the query is cut, so "i.jpg?x=1/2" ends up as "2". A question
  // mark at the very start of the segment is kept, as "?x" shows.
  for (Row r : {Row{"a/b/c.png?v=2", "c.png"}, Row{"c.png", "c.png"}, Row{"a/?x", "?x"}, Row{"http://h/p/i.jpg?x=1/2", "2"},
                Row{"a/b/", ""}, Row{"", ""}})
    EXPECT_EQ(CatalogueText::TransURLName(r.in), r.out) << r.in;
}

TEST(CatalogueText, TransStrRemovesOnlyTheFourWhitespaceCharacters) {
  // Vertical tab and form feed stay, because only space, tab, carriage return and line feed are
  // removed.
  EXPECT_EQ(CatalogueText::TransStr(" {\r\n\t\"a\" : 1 }\v\f"), "{\"a\":1}\v\f");
}

TEST(CatalogueText, DecodesEveryEscapeAndRefusesThoseWithoutMeaning) {
  struct Row {
    const char* in;
    std::optional<std::string> out;
  };
  // An octal escape stops before its value would pass 255: "\400" is read as octal 40, a space,
  // followed by a plain "0". "\0" yields a NUL byte, so that expected string needs its length of 2
  // spelled out. Control letters work in either case, "\cA" giving 1 and "\cz" giving 26. An
  // unknown letter, too few digits or a lone backslash at the end refuses the whole text.
  const Row rows[] = {
      {"a\\/b", "a/b"},          {"\\u0041\\u00e9", "A\xC3\xA9"}, {"\\x41\\x7e", "A~"},   {"\\101\\0", std::string("A\0", 2)},
      {"\\400", " 0"},           {"\\n\\r\\t\\f\\v\\a\\b\\e", "\n\r\t\f\v\a\b\x1B"},  {"\\cA\\cz", "\x01\x1A"},
      {"\\\"\\\\\\.", "\"\\."},  {"plain", "plain"},
      {"\\q", std::nullopt},     {"\\8", std::nullopt},           {"\\_", std::nullopt}, {"\\u12", std::nullopt},
      {"\\xZ1", std::nullopt},   {"\\c1", std::nullopt},          {"end\\", std::nullopt}};
  for (const Row& r : rows) EXPECT_EQ(CatalogueText::DecodeEscapes(r.in), r.out) << r.in;
}

TEST(CatalogueText, OnlyPlainNamesMayNameACacheFile) {
  for (const char* ok : {"a.png", "Game_1-b.hd.jpg", "x"}) EXPECT_TRUE(CatalogueText::IsPlainName(ok)) << ok;
  // "%2e%2e" is refused for its percent signs, without being decoded first. The last entry is one
  // character longer than the longest name accepted below.
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", "a/b", "a\\b", "a b", "%2e%2e", "a\x01", std::string(101, 'a')})
    EXPECT_FALSE(CatalogueText::IsPlainName(bad)) << bad;
  EXPECT_TRUE(CatalogueText::IsPlainName(std::string(100, 'a')));
}

TEST(CatalogueText, OnlyPackageIdentifiersMayReachTheStore) {
  for (const char* ok : {"com.maker.game", "a", "org.x_1.Y2"}) EXPECT_TRUE(CatalogueText::IsPackageIdentifier(ok)) << ok;
  // Each part between dots must begin with a letter, which rules out "com.1x", "_a.b" and "123456"
  // as well as the empty parts.
  for (const char* bad : {"", "com..x", ".com", "com.", "com.1x", "_a.b", "com.a&b", "com.a;rm", "com.a b", "com.\"a\"", "123456"})
    EXPECT_FALSE(CatalogueText::IsPackageIdentifier(bad)) << bad;
  // Both parts are well formed, so only the total length of 151 characters can be the reason for
  // refusal.
  EXPECT_FALSE(CatalogueText::IsPackageIdentifier("a." + std::string(149, 'b')));
}

TEST(CatalogueText, VideoNamesEndInAVideoExtension) {
  for (const char* ok : {"a.mp4", "b.WEBM", "c.mov", "d.m4v"}) EXPECT_TRUE(CatalogueText::IsVideoName(ok)) << ok;
  // Names without a video extension, such as "coin" and "updated", are also preference keys, and
  // this rule keeps them out. ".mp4" has no name before its extension, and "../a.mp4" fails
  // despite a good one.
  for (const char* bad : {"coin", "updated", "loadedJsonTime", ".mp4", "a.mp4.txt", "../a.mp4"}) EXPECT_FALSE(CatalogueText::IsVideoName(bad)) << bad;
}

TEST(CatalogueText, OnlyHttpAddressesAreAbsoluteAndRelativePathsStayUnderTheBase) {
  EXPECT_TRUE(CatalogueText::IsAbsoluteAddress("https://cdn/x.png"));
  EXPECT_TRUE(CatalogueText::IsAbsoluteAddress("http://cdn/x.png"));
  // The word "http" appears in both refused addresses, but not as the scheme at the start.
  EXPECT_FALSE(CatalogueText::IsAbsoluteAddress("file:///etc/passwd?http"));
  EXPECT_FALSE(CatalogueText::IsAbsoluteAddress("imgs/http.png"));
  // Dots count as a parent segment also when percent-encoded in either case, or when set between
  // backslashes.
  for (const char* up : {"../x.png", "imgs/../../x", "a/..", "%2e%2e/x", "a/.%2E/b", "a\\..\\b"}) EXPECT_TRUE(CatalogueText::HasParentSegment(up)) << up;
  // A segment must be exactly two dots to count, and whatever follows the question mark is not
  // part of the path.
  for (const char* fine : {"imgs/a.png", "imgs/..a.png", "a/b?x=../..", "...", "a/./b"}) EXPECT_FALSE(CatalogueText::HasParentSegment(fine)) << fine;
}

TEST(MoreGamesDataParse, KeepsKnownKeysIgnoresOthersAndNeedsTheList) {
  auto d = MoreGamesData::Parse(
      R"({"updated":5,"extra":{"x":[1]},"moreGamesList":[{"id":"com.a","imgURL":"i/a.png","videoURL":null,"more":1},{"id":"com.b","imgURL":"i/b.png"}]})", nullptr);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->updated, 5);
  ASSERT_EQ(d->moreGamesList.size(), 2u);
  EXPECT_EQ(d->moreGamesList[0].videoURL, "");
  EXPECT_EQ(d->moreGamesList[1].imgURL, "i/b.png");
  // Each text either is broken JSON, lacks the list or holds a value of the wrong type or range;
  // 1e20, for one, does not fit an int. A refusal must also fill in the reason.
  for (const char* bad : {"", "{}", "[]", "{\"moreGamesList\":{}}", "{\"moreGamesList\":[1]}", "{\"updated\":\"x\",\"moreGamesList\":[]}",
                          "{\"updated\":1e20,\"moreGamesList\":[]}", "{\"moreGamesList\":[{\"id\":5}]}", "{\"moreGamesList\":[]"}) {
    std::string why;
    EXPECT_FALSE(MoreGamesData::Parse(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST(MoreGamesDataParse, ADownloadIsStrippedAndDecodedBeforeParsing) {
  std::string cached;
  // Whitespace goes even from inside strings: "imgs\/a b.png" becomes "imgs\/ab.png" and then,
  // once decoded, "imgs/ab.png".
  auto d = MoreGamesData::ParseDownload("{ \"updated\" : 2,\n \"moreGamesList\": [ {\"id\": \"com.a\", \"imgURL\": \"imgs\\/a b.png\"} ] }", &cached, nullptr);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->moreGamesList[0].imgURL, "imgs/ab.png");
  // The text handed back for the cache is the stripped and decoded form, not the bytes that were
  // downloaded.
  EXPECT_EQ(cached, "{\"updated\":2,\"moreGamesList\":[{\"id\":\"com.a\",\"imgURL\":\"imgs/ab.png\"}]}");
  // The bad escape sits under a key the parser would ignore, yet it refuses the document, because
  // decoding runs over the whole text first.
  EXPECT_FALSE(MoreGamesData::ParseDownload("{\"moreGamesList\":[],\"x\":\"\\q\"}", &cached, nullptr));
  // Nesting this deep has to come back as an ordinary failure and not exhaust the stack.
  EXPECT_FALSE(MoreGamesData::ParseDownload(std::string(100000, '[') + std::string(100000, ']'), &cached, nullptr));
}

}  // namespace
}  // namespace sp
