#pragma once
// The catalogue: a version number and the promoted games, as the JSON file gives them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/game_item.h"

namespace sp {

struct MoreGamesData {
  static constexpr size_t kMaxGames = 200;  // a longer list keeps its first ones

  std::int32_t updated{0};  // catalogue version
  std::vector<GameItem> moreGamesList{};

  // A JSON object with "moreGamesList" (other keys ignored); nothing, with *why, for anything else.
  static std::optional<MoreGamesData> Parse(std::string_view text, std::string* why);
  // A downloaded catalogue: whitespace removed, escapes decoded, then parsed. *decoded gets the text
  // the cache keeps.
  static std::optional<MoreGamesData> ParseDownload(std::string_view body, std::string* decoded, std::string* why);
  // Cuts the list to kMaxGames; the number of games dropped.
  size_t DropBeyondMax();
};

}  // namespace sp
