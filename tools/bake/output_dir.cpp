/*
 * Writes each file to a .part sibling, renames it over the target and then records its path and
 * size under a mutex. The disk work happens outside the lock, so threads writing different files
 * don't wait for each other. Concurrent writers must use different paths, because the temporary
 * name is derived from the target.
 */
#include "output_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

#include "bake_error.h"

namespace sp::bake {

namespace fs = std::filesystem;

OutputDir::OutputDir(std::string root) : m_root(std::move(root)) {}

void OutputDir::Write(const std::string& relativePath, std::span<const uint8_t> bytes) {
  const fs::path target = fs::path(m_root) / relativePath;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) throw BakeError("cannot create folder " + target.parent_path().string() + ": " + ec.message());

  const std::string temp = target.string() + ".part";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw BakeError("cannot write " + temp + ": " + std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop resumes at done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, since close and unlink can overwrite errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      throw BakeError("cannot write " + temp + ": " + why);
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at close, so the rename waits for this.
  if (::close(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    throw BakeError("cannot write " + temp + ": " + why);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    throw BakeError("cannot move " + temp + " into place: " + why);
  }
  std::lock_guard lock(m_mutex);
  m_written.emplace_back(relativePath, bytes.size());
}

void OutputDir::Write(const std::string& relativePath, const std::string& text) {
  Write(relativePath, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<std::pair<std::string, uint64_t>> OutputDir::Written() const {
  std::lock_guard lock(m_mutex);
  auto list = m_written;
  // Threads finish in varying order; sorting makes the list repeatable.
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace sp::bake
