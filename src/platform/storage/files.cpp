/*
 * Reads, writes, lists and deletes files, reporting failure through return values instead of
 * exceptions from the filesystem calls. A write goes to a temporary file beside the target, is
 * synced, and is then renamed over it, so a reader finds the old content or the new, never half of
 * each. Reading comes in two forms: ReadBytes takes whatever the path yields until its end, while
 * ReadRegularFile accepts regular files up to a size limit. Failures are logged here, except in
 * reads where the caller can take the error text.
 */
#include "platform/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// Atomic because writes may run on several threads; with the process id it gives names such as
// "a.png.tmp-1234-0", then "a.png.tmp-1234-1".
std::atomic<unsigned> g_tempCounter{0};

// A single write may take part of the data: if 4 of 10 bytes go out, the loop carries on with the
// last 6. A return of 0 counts as failure, so the loop cannot spin without progress.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Makes the rename itself durable; without it a power loss can bring back the old name.
void SyncDirectoryOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  // A bare file name has an empty parent, which means the current directory.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Works on the text of the path without following links: "/a/.." becomes "/" and "a/.." becomes
// ".", so both are caught.
bool IsRootOrEmpty(const std::string& path) {
  fs::path p = fs::path(path).lexically_normal();
  return path.empty() || p.relative_path().empty() || p == ".";
}

}  // namespace

// The error_code overload turns a failed lookup, such as a parent that may not be searched, into
// false instead of an exception.
bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// The reason for a failure goes to *error when the caller gives one, otherwise to the log, never
// to both.
std::optional<std::vector<uint8_t>> Files::ReadBytes(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = why;
    else Log::Error("Cannot read {}: {}", path, why);
    return std::nullopt;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return fail("it is a directory");
  }
  std::vector<uint8_t> bytes;
  // The size is a hint for the allocation. The loop reads until the end, so a file that reports
  // size 0 or grows meanwhile is still read in full.
  bytes.reserve(info.st_size > 0 ? size_t(info.st_size) : 0);
  uint8_t chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The text is taken before close, which may change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      return fail(why);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

// The limit applies to the whole file and count to what is returned: with maxBytes 4096 and count
// 16, a file of 5000 bytes is refused, and one of 3000 gives its first 16. Nothing is logged here,
// so without an error pointer a failure shows only as nullopt.
std::optional<std::vector<uint8_t>> Files::ReadRegularFile(const std::string& path, size_t maxBytes, std::string* error, size_t count) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file");
  }
  if (uint64_t(info.st_size) > maxBytes) {
    ::close(fd);
    return fail(fmt::format("it is {} bytes, over the {} allowed", info.st_size, maxBytes));
  }
  // Fixed from the size just checked, so a file that grows during the read cannot push the result
  // past maxBytes.
  const size_t want = std::min(size_t(info.st_size), count);
  std::vector<uint8_t> bytes(want);
  size_t got = 0;
  while (got < want) {
    ssize_t n = ::read(fd, bytes.data() + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      return fail(why);
    }
    if (n == 0) break;  // shrank while we read: what is there
    got += size_t(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

std::optional<std::string> Files::ReadText(const std::string& path, std::string* error) {
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(path, error);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Files::WriteBytes(const std::string& path, std::span<const uint8_t> bytes) {
  if (path.empty()) {
    Log::Error("Cannot write a file with an empty path");
    return false;
  }
  std::string temp;
  int fd = -1;
  // O_EXCL: never write into a file someone else (or a crashed earlier write) left under that name.
  for (int tries = 0; fd < 0 && tries < 8; ++tries) {
    temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // A name already taken is worth another try with the next counter value; other errors, such as
    // a missing directory, would just repeat.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Log::Error("Cannot write {}: {}", path, std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename, or a power loss could leave the final name on
  // an incomplete file.
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // Kept because the close and unlink below may overwrite errno before it is logged.
  int savedErrno = errno;
  // Some filesystems report a failed write only at close. An earlier error keeps its own reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Log::Error("Cannot write {}: {}", path, std::strerror(savedErrno));
    return false;
  }
  SyncDirectoryOf(path);
  return true;
}

bool Files::WriteText(const std::string& path, std::string_view text) {
  return WriteBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool Files::CreateDirectory(const std::string& path) {
  if (path.empty()) {
    Log::Error("Cannot create a directory with an empty path");
    return false;
  }
  std::error_code ec;
  fs::create_directories(path, ec);
  std::error_code typeError;
  // The outcome is judged by what is at the path now, so a directory that already existed counts
  // as success.
  if (fs::is_directory(path, typeError)) return true;
  Log::Error("Cannot create the directory {}: {}", path, ec ? ec.message() : "a file is in the way");
  return false;
}

bool Files::DeleteDirectory(const std::string& path) {
  if (IsRootOrEmpty(path)) {
    Log::Error("Refusing to delete the directory '{}'", path);
    return false;
  }
  std::error_code ec;
  // Looks at the path itself, so a link to a directory is refused below rather than followed. A
  // path that is already gone counts as deleted.
  fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() != fs::file_type::directory) {
    Log::Error("Cannot delete the directory {}: it is not a directory", path);
    return false;
  }
  fs::remove_all(path, ec);  // removes links, never what they point to
  if (ec) {
    Log::Error("Cannot delete the directory {}: {}", path, ec.message());
    return false;
  }
  return true;
}

bool Files::DeleteFile(const std::string& path) {
  if (path.empty()) {
    Log::Error("Cannot delete a file with an empty path");
    return false;
  }
  std::error_code ec;
  // A link is seen as a link, so it is removed and its target stays, even when that target is a
  // directory.
  fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() == fs::file_type::directory) {
    Log::Error("Cannot delete the file {}: it is a directory", path);
    return false;
  }
  if (!fs::remove(path, ec)) {
    Log::Error("Cannot delete the file {}: {}", path, ec.message());
    return false;
  }
  return true;
}

// Gives bare names, not paths, and does not go into subdirectories. An empty result can mean an
// empty directory or a failure, which is logged.
std::vector<std::string> Files::ListFiles(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    Log::Error("Cannot list the directory {}: {}", dir, ec.message());
    return names;
  }
  // A failed increment makes the iterator equal to the end, so the loop stops and the names found
  // so far are still returned.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  if (ec) Log::Error("Cannot list the directory {}: {}", dir, ec.message());
  // Directory order is unspecified, so sorting keeps results repeatable. It compares characters,
  // not numbers: "10.png" comes before "9.png".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sp
