#pragma once
// Text rules of the catalogue: whitespace removal and escape decoding of a downloaded catalogue,
// file names taken from addresses, and the checks that keep server data from naming anything
// outside the cache folders or reaching a store command unchecked.
#include <optional>
#include <string>
#include <string_view>

namespace sp {

class CatalogueText {
 public:
  static constexpr size_t kMaxNameLength = 100;
  static constexpr size_t kMaxPackageIdLength = 150;

  static std::string TransStr(std::string_view str);  // without carriage returns, line feeds, tabs and spaces
  // \uXXXX, \xXX, up to three octal digits, \n \r \t \f \v \a \b \e, \cX, and a backslash before any
  // other non-alphanumeric character (that character). Nothing for an escape without a meaning.
  static std::optional<std::string> DecodeEscapes(std::string_view str);
  // After the last "/", cut before the first "?" unless the "?" comes first.
  static std::string TransURLName(std::string_view pathName);

  static bool IsPlainName(std::string_view name);         // letters, digits, "." "_" "-", 1..100 long, not "." or ".."
  static bool IsPackageIdentifier(std::string_view id);   // com.maker.game: letter-led segments of letters, digits, "_"
  static bool IsVideoName(std::string_view name);         // a plain name ending in .mp4, .webm, .mov or .m4v
  static bool IsAbsoluteAddress(std::string_view path);   // http:// or https://
  static bool HasParentSegment(std::string_view path);    // a ".." between slashes (before any "?")
  static std::string NameOf(std::string_view fileName);   // up to the first "."
  static std::string ForLog(std::string_view text);       // control bytes as "?", at most 120 characters
};

}  // namespace sp
