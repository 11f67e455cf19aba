#pragma once
// Disk work for what the game caches from the web, kept off the frame thread: the web client's
// worker does it in order with the saves of texture requests, so a folder cleared before an icon
// is saved never loses that icon. Fixed-step runs (and runs without a web client) do it at once,
// so what a frame wrote is on disk when the frame ends.
#include <string>

namespace sp {

class WebCache {
 public:
  static void Save(const std::string& path, std::string text);  // replaced whole
  // Empty at once: the folder is moved aside and made again; what it held is deleted in the
  // background (with any folder left aside by an earlier run).
  static void ClearFolder(const std::string& path);
};

}  // namespace sp
