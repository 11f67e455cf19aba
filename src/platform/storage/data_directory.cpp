/*
 * Chooses the data directory and proves it usable. Resolve only works out a path and creates
 * nothing; Prepare creates the directory and tests it with a real write. Prepare turns the empty
 * path that Resolve can return into an error message, so one can feed the other.
 */
#include "platform/storage/data_directory.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace sp {
namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one look the same to callers.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeDirectory() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // Without HOME, the user's entry in the password database still names a home directory.
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

std::string DataDirectory::Resolve(const std::string& overrideDir) {
  if (!overrideDir.empty()) return overrideDir;
  // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
  std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return (fs::path(xdg) / "sprayshop").string();
  std::string home = HomeDirectory();
  if (home.empty()) return "";
  return (fs::path(home) / ".local" / "share" / "sprayshop").string();
}

bool DataDirectory::Prepare(const std::string& dir, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (dir.empty()) return fail("No data directory: set --data-dir, XDG_DATA_HOME or HOME");
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::error_code typeError;
  // The directory's presence decides, not ec; ec only supplies the reason when there is one.
  if (!fs::is_directory(dir, typeError))
    return fail("Cannot create the data directory " + dir + ": " + (ec ? ec.message() : "a file is in the way"));
  // Permission bits do not tell the whole story (read-only mounts, root, quotas): try a real write.
  std::string probe = (fs::path(dir) / (".write-probe-" + std::to_string(getpid()))).string();
  // The process id in the name keeps two instances from disturbing each other's probe.
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool wrote = fd >= 0 && ::write(fd, "ok", 2) == 2;
  // Saved now because close and unlink may overwrite errno before the message is built.
  int savedErrno = errno;
  if (fd >= 0) ::close(fd);
  ::unlink(probe.c_str());
  if (!wrote) return fail("The data directory " + dir + " is not writable: " + std::strerror(savedErrno));
  if (error) error->clear();
  return true;
}

}  // namespace sp
