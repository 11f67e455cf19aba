#pragma once
// Writes every outside event Input::Feed takes to an input script, a line as it happens (a crash
// keeps what came before), so the run can be replayed.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/input.h"

namespace sp {

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Starts the file with the window line and, when given, the options line (what a replay needs
  // besides the input: the run's clock, seed, ...); false with *error when it cannot be written.
  bool Start(const std::string& path, int windowWidth, int windowHeight, std::string* error, const std::vector<std::string>& options = {});
  void Stop();

 private:
  void Write(const InputEvent& e);
  std::FILE* m_file{nullptr};
  std::string m_path{};
  bool m_failed{false};
};

}  // namespace sp
