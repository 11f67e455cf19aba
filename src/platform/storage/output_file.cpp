#include "platform/storage/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// The file a chain of links ends at, existing or not; the path itself when it is no link.
std::string FollowLinks(const std::string& path) {
  fs::path p(path);
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p.string();
}

bool WriteInPlace(const std::string& path, const std::string& target, std::span<const uint8_t> bytes) {
  // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader forever.
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENXIO) Log::Warning("Nothing reads the FIFO \"{}\"; what was meant for it is dropped", path);
    else Log::Error("Cannot open \"{}\" for writing: {}", path, std::strerror(errno));
    return false;
  }
  // Once a reader is there, the whole output reaches it at the reader's pace.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Log::Error("Cannot write \"{}\": {}", path, n < 0 ? std::strerror(errno) : "nothing was taken");
      ::close(fd);
      return false;
    }
    done += size_t(n);
  }
  ::close(fd);
  return true;
}

}  // namespace

bool OutputFile::Write(const std::string& path, std::span<const uint8_t> bytes) {
  const std::string target = FollowLinks(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return Files::WriteBytes(target, bytes);  // a new file
  if (S_ISREG(st.st_mode)) return Files::WriteBytes(target, bytes);
  if (S_ISDIR(st.st_mode)) {
    Log::Error("Cannot write \"{}\": it is a directory", path);
    return false;
  }
  return WriteInPlace(path, target, bytes);
}

bool OutputFile::Write(const std::string& path, std::string_view text) {
  return Write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace sp
