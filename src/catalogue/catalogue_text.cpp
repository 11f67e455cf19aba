/*
 * Cleans, decodes and checks catalogue text without keeping any state between calls. A download
 * passes through TransStr() and then DecodeEscapes(), while the other methods take names and
 * addresses apart or test them. The escape decoder and HasParentSegment() share ReadHex(), and
 * IsVideoName() builds on IsPlainName(). Letters and digits are tested as plain ASCII ranges, so
 * the locale has no say in them.
 */
#include "catalogue/catalogue_text.h"

#include <cctype>

namespace sp {

namespace {
bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Gives 0 to 15, or -1 for anything but a hex digit, which is how ReadHex() knows to stop.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Needs exactly the given number of digits, highest first: "4A" gives 4 * 16 + 10 = 74. On failure
// out may hold a partial value, so use it only after true.
bool ReadHex(std::string_view s, size_t at, int digits, unsigned& out) {
  if (at + size_t(digits) > s.size()) return false;
  out = 0;
  for (int i = 0; i < digits; ++i) {
    const int h = HexValue(s[at + size_t(i)]);
    if (h < 0) return false;
    out = out * 16 + unsigned(h);
  }
  return true;
}

// Expects a value of at most 0xFFFF, the most that four hex digits can give, so three bytes are
// the longest form. 0xE9 takes the middle branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// The suffix must be in lower case, since only the text's side is lowered before comparing.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}
}  // namespace

std::string CatalogueText::TransStr(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  for (char c : str)
    if (c != '\r' && c != '\n' && c != '\t' && c != ' ') out += c;
  return out;
}

// Each case advances i only past the extra characters it used; the loop's own ++i then steps over
// the last one.
std::optional<std::string> CatalogueText::DecodeEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i >= s.size()) return std::nullopt;  // a lone backslash at the end
    const char c = s[i];
    unsigned v = 0;
    switch (c) {
      case 'n': out += '\n'; continue;
      case 'r': out += '\r'; continue;
      case 't': out += '\t'; continue;
      case 'f': out += '\f'; continue;
      case 'v': out += '\v'; continue;
      case 'a': out += '\a'; continue;
      case 'b': out += '\b'; continue;
      case 'e': out += '\x1B'; continue;
      case 'u':
        if (!ReadHex(s, i + 1, 4, v)) return std::nullopt;
        AppendUtf8(out, v);
        i += 4;
        continue;
      case 'x':
        if (!ReadHex(s, i + 1, 2, v)) return std::nullopt;
        out += char(v);
        i += 2;
        continue;
      case 'c': {
        if (i + 1 >= s.size()) return std::nullopt;
        const char x = s[i + 1];
        if (!IsAsciiAlpha(x) && !(x >= '@' && x <= '_')) return std::nullopt;
        // Keeping the low five bits makes case irrelevant: \cA and \ca both give 1.
        out += char(x & 0x1F);
        ++i;
        continue;
      }
      default: break;
    }
    if (c >= '0' && c <= '7') {
      // Up to three octal digits, as long as the value stays a byte.
      v = unsigned(c - '0');
      // \101 gives 65. \777 stops at 63, because 63 * 8 + 7 = 511 exceeds a byte, and the last 7
      // is then copied as ordinary text.
      for (int n = 1; n < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++n) {
        const unsigned next = v * 8 + unsigned(s[i + 1] - '0');
        if (next > 0xFF) break;
        v = next;
        ++i;
      }
      out += char(v);
      continue;
    }
    // A letter, 8, 9 or "_" after a backslash means nothing.
    if (IsAsciiAlnum(c) || c == '_') return std::nullopt;
    out += c;
  }
  return out;
}

// "icons/a.png?v=2" becomes "a.png?v=2" and then "a.png". A name starting with "?" stays whole
// instead of being cut to nothing, but an address ending in "/" gives an empty name.
std::string CatalogueText::TransURLName(std::string_view pathName) {
  const size_t slash = pathName.rfind('/');
  std::string_view name = slash == std::string_view::npos ? pathName : pathName.substr(slash + 1);
  const size_t q = name.find('?');
  if (q != std::string_view::npos && q > 0) name = name.substr(0, q);
  return std::string(name);
}

// No separator is among the allowed characters, so an accepted name is a single path component.
// "." and ".." need their own test because they consist of allowed characters.
bool CatalogueText::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
  for (char c : name)
    if (!IsAsciiAlnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

bool CatalogueText::IsPackageIdentifier(std::string_view id) {
  if (id.empty() || id.size() > kMaxPackageIdLength) return false;
  // True while the current segment has no character yet. So "a..b" fails at its second dot and
  // "a." at the final return, while a single segment such as "game" passes.
  bool segmentStart = true;
  for (char c : id) {
    if (c == '.') {
      if (segmentStart) return false;  // empty segment
      segmentStart = true;
    } else if (segmentStart) {
      if (!IsAsciiAlpha(c)) return false;
      segmentStart = false;
    } else if (!IsAsciiAlnum(c) && c != '_') {
      return false;
    }
  }
  return !segmentStart;
}

bool CatalogueText::IsVideoName(std::string_view name) {
  if (!IsPlainName(name)) return false;
  // The name must be longer than the extension, so ".mp4" alone is refused.
  for (std::string_view ext : {".mp4", ".webm", ".mov", ".m4v"})
    if (name.size() > ext.size() && EndsWithNoCase(name, ext)) return true;
  return false;
}

bool CatalogueText::IsAbsoluteAddress(std::string_view path) {
  return path.starts_with("http://") || path.starts_with("https://");
}

bool CatalogueText::HasParentSegment(std::string_view raw) {
  // Checked as the server or file system will read it: with %XX decoded once.
  raw = raw.substr(0, raw.find('?'));
  std::string decoded;
  for (size_t i = 0; i < raw.size(); ++i) {
    unsigned v = 0;
    // A "%" without two hex digits after it is kept as it stands.
    if (raw[i] == '%' && ReadHex(raw, i + 1, 2, v)) {
      decoded += char(v);
      i += 2;
    } else {
      decoded += raw[i];
    }
  }
  const std::string_view path = decoded;
  size_t start = 0;
  // Compares whole segments, with a backslash counting as a separator too: "%2e%2e/x" is decoded
  // to "../x" and matches, "a..b" does not. After the last segment start is one past the size,
  // which ends the loop.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// The limit counts bytes, and the dots come on top, so a shortened text is 123 long.
std::string CatalogueText::ForLog(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 120)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
  if (text.size() > 120) out += "...";
  return out;
}

// "icon.v2.png" gives "icon"; a name without a dot is returned whole.
std::string CatalogueText::NameOf(std::string_view fileName) {
  return std::string(fileName.substr(0, fileName.find('.')));
}

}  // namespace sp
