#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "common/harness.h"
#include "common/temp_dir.h"
#include "platform/sdk/xdg_open.h"
#include "platform/storage/files.h"

namespace sp {
namespace {

std::set<int> OpenFds() {
  std::set<int> fds;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) fds.insert(std::stoi(e.path().filename().string()));
  return fds;
}

std::string Target(int fd) {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

// Whatever the game opens while it plays (its log, progress, analytics, scenes, downloads) is
// closed in a program it starts.
TEST(CloseOnExec, EveryFileTheGameOpensClosesOnExec) {
  const std::set<int> before = OpenFds();
  HarnessOptions o;
  o.desktopServices = true;
  Harness h(o);
  ASSERT_TRUE(h.WaitFor("Title/Settings"));
  h.RunFrames(120);  // the ads have started and the analytics file is open
  for (int fd : OpenFds()) {
    if (before.count(fd)) continue;
    const int flags = fcntl(fd, F_GETFD);
    if (flags < 0) continue;  // the directory listing's own descriptor, gone already
    EXPECT_TRUE(flags & FD_CLOEXEC) << "fd " << fd << " (" << Target(fd) << ") would be inherited";
  }
}

// A browser started for a link holds none of the game's descriptors, even one opened without the
// flag by a library.
TEST(CloseOnExec, TheBrowserStartedForALinkInheritsNothing) {
  test::TempDir dir;
  const std::string report = dir / "fds.txt";
  const std::string program = dir / "xdg-open";
  std::ofstream(program) << "#!/bin/sh\nls /proc/$$/fd > " << report << ".part && mv " << report << ".part " << report << "\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);

  const int leaky = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC, as a careless library would
  ASSERT_GE(leaky, 0);
  ASSERT_GE(::dup2(leaky, 77), 0);
  std::string error;
  const bool started = XdgOpen("https://play.google.com/store/apps/details?id=com.example", &error);
  ::setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(started) << error;
  for (int i = 0; i < 500 && !Files::Exists(report); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::close(77);
  ::close(leaky);
  auto listed = Files::ReadText(report);
  ASSERT_TRUE(listed) << "the stand-in browser did not report";
  std::set<std::string> fds;
  std::istringstream in(*listed);
  for (std::string fd; in >> fd;) fds.insert(fd);
  EXPECT_FALSE(fds.count("77")) << *listed;
  EXPECT_FALSE(fds.count(std::to_string(leaky))) << *listed;
}

}  // namespace
}  // namespace sp
