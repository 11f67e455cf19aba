#pragma once
// Where the game keeps its preferences, images, caches and log.
#include <string>

namespace sp {

class DataDirectory {
 public:
  // overrideDir (--data-dir) when given, else $XDG_DATA_HOME/sprayshop, else $HOME/.local/share/sprayshop;
  // empty when none of them is known.
  static std::string Resolve(const std::string& overrideDir);
  // Creates dir and proves it writable by writing a probe file. On failure *error says why, for the
  // caller to report before it exits.
  static bool Prepare(const std::string& dir, std::string* error);
};

}  // namespace sp
