/*
 * Makes a uniquely named directory on construction and deletes its tree on destruction, so paths
 * taken from it are good only while the object lives.
 */
#pragma once
// A fresh directory per test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace sp::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sprayshop-test-XXXXXX").string();
    // mkdtemp fills in the X's in place; if it fails, the path stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path{};
};

}  // namespace sp::test
