/*
 * Turns catalogue JSON into a MoreGamesData value. ParseDownload cleans the raw body and passes it
 * to Parse, which reads it into CatalogueFile and moves the list out. DropBeyondMax is a separate
 * step for the caller, as parsing does not limit the list.
 */
#include "catalogue/more_games_data.h"

#include "catalogue/catalogue_text.h"
#include "platform/scene/json_text.h"

namespace sp {

namespace {
// The file's shape: a list that is missing (not just empty) makes the catalogue invalid.
struct CatalogueFile {
  std::int32_t updated{0};
  std::optional<std::vector<GameItem>> moreGamesList{};
  static void DescribeFields(Fields<CatalogueFile>& f) {
    f.Field("updated", &CatalogueFile::updated).Field("moreGamesList", &CatalogueFile::moreGamesList);
  }
};
}  // namespace

void GameItem::DescribeFields(Fields<GameItem>& f) {
  f.Field("id", &GameItem::id).Field("imgURL", &GameItem::imgURL).Field("videoURL", &GameItem::videoURL);
}

std::optional<MoreGamesData> MoreGamesData::Parse(std::string_view text, std::string* why) {
  if (text.empty()) {
    if (why) *why = "the text is empty";
    return std::nullopt;
  }
  CatalogueFile file;
  if (!ReadJsonText(text, file, why)) return std::nullopt;
  if (!file.moreGamesList) {
    if (why) *why = "it has no \"moreGamesList\"";
    return std::nullopt;
  }
  return MoreGamesData{file.updated, std::move(*file.moreGamesList)};
}

std::optional<MoreGamesData> MoreGamesData::ParseDownload(std::string_view body, std::string* decoded, std::string* why) {
  // Whitespace goes first, so a space written as an escape survives: "a \x20b" becomes "a\x20b",
  // then "a b".
  auto text = CatalogueText::DecodeEscapes(CatalogueText::TransStr(body));
  if (!text) {
    if (why) *why = "it holds a backslash escape without a meaning";
    return std::nullopt;
  }
  auto data = Parse(*text, why);
  // Moved out only after parsing, which still reads this text; on failure *decoded stays
  // untouched.
  if (data && decoded) *decoded = std::move(*text);
  return data;
}

size_t MoreGamesData::DropBeyondMax() {
  if (moreGamesList.size() <= kMaxGames) return 0;
  // With 230 games, 30 are dropped and the first 200 stay.
  const size_t dropped = moreGamesList.size() - kMaxGames;
  moreGamesList.resize(kMaxGames);
  return dropped;
}

}  // namespace sp
