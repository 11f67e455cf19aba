#pragma once
// JSON text from outside the game (a download, a cache file) read into a described record, leniently:
// unknown keys are skipped, missing and null values keep their defaults, a value of the wrong type
// fails the read. Nesting deeper than kMaxJsonDepth is refused before any parsing.
#include <string>
#include <string_view>

#include "platform/scene/fields.h"

namespace sp {

inline constexpr int kMaxJsonDepth = 64;

// false, with *error saying why, when the text is not JSON or is too deeply nested.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string* error);

// false, with *error naming the first bad field, when the text does not give a T.
template <detail::Described T>
bool ReadJsonText(std::string_view text, T& record, std::string* error) {
  nlohmann::json doc;
  if (!ParseJsonText(text, doc, error)) return false;
  std::vector<std::string> errors;
  FieldReader r;
  r.file = "JSON text";
  r.objectPath = "document";
  r.errors = &errors;
  r.lenient = true;
  T read{};
  if (!ReadRecord(doc, read, r) || !errors.empty()) {
    if (error) *error = errors.empty() ? std::string("not the expected record") : errors.front();
    return false;
  }
  record = std::move(read);
  return true;
}

}  // namespace sp
