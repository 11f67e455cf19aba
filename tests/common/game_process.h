#pragma once
// The real game binary run as a child process, so a test can kill it where it likes.
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace sp::test {

// Starts the game with `args`, its output to `output`. Leaks are the in-process tests' to find;
// here the leak checker's own stop-the-world can fail on a loaded machine and turn a good run's
// exit code into 1.
inline pid_t Launch(const std::string& args, const std::string& output) {
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" exec " + std::string(SPRAYSHOP_GAME_EXE) + " " + args +
                            " > " + output + " 2>&1";
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

inline int ExitCode(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sp::test
