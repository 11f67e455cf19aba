// Fuzzes what a catalogue server controls: whitespace removal, escape decoding, file names taken
// from addresses, the name checks and the catalogue parse. Traps on a broken rule, not just crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue_text.h"
#include "catalogue/more_games_data.h"

using sp::CatalogueText;

namespace {
void Check(bool rule) {
  if (!rule) __builtin_trap();
}

void CheckName(std::string_view address) {
  const std::string name = CatalogueText::TransURLName(address);
  if (CatalogueText::IsPlainName(name)) {
    // A plain name can only ever name a file inside the folder it is joined to.
    Check(name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." && name != "..");
    Check(name.size() <= CatalogueText::kMaxNameLength);
    Check(CatalogueText::TransURLName(name) == name || name.front() == '?');
  }
  if (CatalogueText::IsVideoName(name)) Check(CatalogueText::IsPlainName(name));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string stripped = CatalogueText::TransStr(in);
  Check(stripped.find_first_of(" \t\r\n") == std::string::npos);
  if (auto decoded = CatalogueText::DecodeEscapes(stripped)) {
    Check(decoded->size() <= stripped.size() * 3);
    if (stripped.find('\\') == std::string::npos) Check(*decoded == stripped);
  }
  CheckName(in);
  CatalogueText::HasParentSegment(in);
  if (CatalogueText::IsPackageIdentifier(in))
    Check(in.size() <= CatalogueText::kMaxPackageIdLength && in.find_first_of("&;|`$'\" /\\") == std::string_view::npos);
  Check(CatalogueText::ForLog(in).find('\0') == std::string::npos);

  std::string cached, why;
  if (auto catalogue = sp::MoreGamesData::ParseDownload(in, &cached, &why)) {
    // What the cache keeps must read back as the same catalogue.
    auto again = sp::MoreGamesData::Parse(cached, &why);
    Check(again && again->updated == catalogue->updated && again->moreGamesList.size() == catalogue->moreGamesList.size());
    for (const auto& g : catalogue->moreGamesList) {
      CheckName(g.imgURL);
      CheckName(g.videoURL);
      CatalogueText::HasParentSegment(g.imgURL);
    }
    // The cap keeps the first games, in order, and no more.
    const size_t listed = catalogue->moreGamesList.size();
    const std::string firstId = listed ? catalogue->moreGamesList.front().id : "";
    const size_t dropped = catalogue->DropBeyondMax();
    Check(catalogue->moreGamesList.size() <= sp::MoreGamesData::kMaxGames && dropped + catalogue->moreGamesList.size() == listed);
    Check(listed == 0 || catalogue->moreGamesList.front().id == firstId);
  }
  return 0;
}
