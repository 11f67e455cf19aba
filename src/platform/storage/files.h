#pragma once
// File helpers for the data directory. Failures return false or nothing and log an error naming
// the path; nothing throws.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

class Files {
 public:
  static bool Exists(const std::string& path);       // a file or a directory
  static bool IsDirectory(const std::string& path);
  // With `error`, a failure's reason goes there instead of the log, for callers that report it themselves.
  static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error = nullptr);
  static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);
  // Only a regular file is read: a FIFO, a device or a directory is refused without ever blocking,
  // and a file over `maxBytes` is refused by its size before anything is read. `count` reads only
  // that much from the start (a header). Failures name the reason in *error, nothing is logged.
  static std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path, size_t maxBytes, std::string* error,
                                                             size_t count = SIZE_MAX);
  // Written to a temporary file beside path, flushed to disk and renamed over it: a reader (or the
  // next run after a crash) sees the old contents or the new ones, never a part.
  static bool WriteBytes(const std::string& path, std::span<const uint8_t> bytes);
  static bool WriteText(const std::string& path, std::string_view text);
  static bool CreateDirectory(const std::string& path);  // with missing parents; true when it already exists
  static bool DeleteDirectory(const std::string& path);  // with everything inside; true when already absent
  static bool DeleteFile(const std::string& path);       // true when already absent; false for a directory
  static std::vector<std::string> ListFiles(const std::string& dir);  // names of the regular files in dir, sorted; empty on failure
};

}  // namespace sp
