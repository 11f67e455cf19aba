/*
 * Writes an input script while the run goes on: Start opens the file, writes the window and
 * options lines and sets Write as Input's observer; each event observed then adds one line until
 * Stop.
 */
#include "platform/core/input_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/input_script.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace sp {

InputRecorder::~InputRecorder() { Stop(); }

bool InputRecorder::Start(const std::string& path, int windowWidth, int windowHeight, std::string* error, const std::vector<std::string>& options) {
  Stop();
  // O_NONBLOCK: a FIFO would otherwise hold the start until something reads it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  // Opening a FIFO for writing without blocking gives ENXIO when it has no reader. The run goes
  // on: the result is true, with no file and no observer set.
  if (fd < 0 && errno == ENXIO) {
    Log::Warning("Nothing reads the FIFO \"{}\"; this run's input is not recorded", path);
    return true;
  }
  if (fd >= 0) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file = ::fdopen(fd, "wb");
    if (!m_file) ::close(fd);
  }
  if (!m_file) {
    if (error) *error = "--record " + path + ": the file cannot be written (" + std::strerror(errno) + "); expected a writable file path";
    return false;
  }
  m_path = path;
  m_failed = false;
  std::fprintf(m_file, "%s\n", InputScript::FormatWindow(windowWidth, windowHeight).c_str());
  if (!options.empty()) std::fprintf(m_file, "%s\n", InputScript::FormatOptions(options).c_str());
  std::fflush(m_file);
  Input::SetObserver([this](const InputEvent& e) { Write(e); });
  return true;
}

void InputRecorder::Stop() {
  // With no file open, this recorder has set no observer, so another's is left alone. Otherwise
  // the observer goes before the file, because Write uses m_file.
  if (!m_file) return;
  Input::SetObserver(nullptr);
  std::fclose(m_file);
  m_file = nullptr;
}

void InputRecorder::Write(const InputEvent& e) {
  // Events arrive before time advances, so frameCount is the frame they belong to.
  const std::string line = InputScript::FormatEvent(Time::frameCount(), e) + "\n";
  // Flushed at each event, so lines already written outlive a crash of the process; m_failed
  // limits the error to one per recording.
  if ((std::fputs(line.c_str(), m_file) < 0 || std::fflush(m_file) != 0) && !m_failed) {
    m_failed = true;
    Log::Error("The input recording \"{}\" could not be written further (disk full?); it ends before frame {}.", m_path, Time::frameCount());
  }
}

}  // namespace sp
