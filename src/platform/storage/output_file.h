#pragma once
// A file the player named on the command line (--stats, --screenshot, --ui-map-at ...). Whatever
// is there is the player's: a device or a FIFO is written in place, a link is followed.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sp {

class OutputFile {
 public:
  // A new path or a regular file: written beside it and renamed over it, as Files::WriteBytes.
  // A device, FIFO or socket: opened without blocking and written in place, never replaced (a
  // FIFO nobody reads is one warning). A symlink: the same for what it points to. A directory is
  // refused. False, with the reason logged, when nothing was written.
  static bool Write(const std::string& path, std::span<const uint8_t> bytes);
  static bool Write(const std::string& path, std::string_view text);
};

}  // namespace sp
