/*
 * Parses hex colors and resolves scene paths for the templates in fields.h.
 */
#include "platform/scene/fields.h"

#include <cstdio>

namespace sp::detail {

bool ParseHexColor(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha stays 255 when the text has six digits: "#FF8000" gives 255, 128, 0, 255.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned x = 0;
    if (std::sscanf(text.substr(1 + i * 2, 2).c_str(), "%2x", &x) != 1) return false;
    v[i] = x;
  }
  out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
  return true;
}

SceneObject* ResolveObject(const FieldReader::Resolver& resolve, const std::string& path) {
  // An empty resolver counts as not found.
  return resolve ? resolve(path) : nullptr;
}

}  // namespace sp::detail
