#pragma once
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace sp::bake {

// The folder a bake writes into. Every file is written under a temporary name and renamed into place,
// so a reader never sees half a file; a failed write throws BakeError naming the path.
class OutputDir {
 public:
  explicit OutputDir(std::string root);

  void Write(const std::string& relativePath, std::span<const uint8_t> bytes);  // thread-safe
  void Write(const std::string& relativePath, const std::string& text);
  const std::string& root() const { return m_root; }
  std::vector<std::pair<std::string, uint64_t>> Written() const;  // (path, size) sorted by path

 private:
  std::string m_root{};
  mutable std::mutex m_mutex{};
  std::vector<std::pair<std::string, uint64_t>> m_written{};
};

}  // namespace sp::bake
