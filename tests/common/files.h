#pragma once
// Whole files read and written in one call, byte for byte.
#include <fstream>
#include <iterator>
#include <string>

namespace sp::test {

inline std::string ReadFile(const std::string& path) {  // empty when it cannot be read
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

}  // namespace sp::test
