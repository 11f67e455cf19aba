#pragma once
#include <stdexcept>
#include <string>

namespace sp::bake {

// Any fault that must stop the bake; main prints the message and exits non-zero.
class BakeError : public std::runtime_error {
 public:
  explicit BakeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sp::bake
