/*
 * Measures bracket nesting with a plain scan, then parses; both failures come back as false with
 * an optional message.
 */
#include "platform/scene/json_text.h"

#include <fmt/format.h>

namespace sp {

namespace {
// The deepest nesting of objects and arrays, counted outside strings; stops once over the limit.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so the quote in \" does not end the string and expose its
      // brackets to counting.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      if (deepest > kMaxJsonDepth) break;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string* error) {
  if (NestingDepth(text) > kMaxJsonDepth) {
    if (error) *error = fmt::format("nested deeper than {} levels", kMaxJsonDepth);
    return false;
  }
  // The last argument turns exceptions off, so bad text gives a discarded value.
  out = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  return true;
}

}  // namespace sp
