// The path a person's mouse takes: the game in a real X window (Xvfb), the title's second level
// button clicked with xdotool at the place the UI map gives, the sale scene in the window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "common/files.h"
#include "common/temp_dir.h"
#include "platform/render/image_decoder.h"

namespace {

bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = dirs.find(':', start) == std::string::npos ? dirs.size() : dirs.find(':', start);
    if (access((dirs.substr(start, end - start) + "/" + tool).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A child process with its own environment; killed (if still running) when it goes.
struct Child {
  pid_t pid{-1};
  Child(std::vector<std::string> argv, std::vector<std::string> env, const std::string& output = "/dev/null") {
    pid = fork();
    if (pid != 0) return;
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~Child() { Stop(SIGKILL); }
  int Stop(int signal) {
    if (pid <= 0) return -1;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Waits for a clean exit for up to `seconds`; the exit code, or -1.
  int Wait(double seconds) {
    for (int i = 0; i < int(seconds * 20); ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Stop(SIGKILL);
  }
};

bool WaitUntil(const std::function<bool()>& done, double seconds) {
  for (int i = 0; i < int(seconds * 20); ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

bool Decode(const std::string& file, sp::DecodedImage& image) {
  const std::string bytes = sp::test::ReadFile(file);
  std::string error;
  const bool ok = sp::ImageDecoder::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, image, &error);
  if (!ok) ADD_FAILURE() << file << ": " << error;
  return ok;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

// The centre of an element of a UI map file that takes taps, in window pixels; false while absent.
bool Centre(const std::string& mapFile, const std::string& pathEnd, int& x, int& y) {
  std::ifstream in(mapFile);
  if (!in) return false;
  const nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
  if (!map.is_array()) return false;
  for (const auto& e : map) {
    const std::string path = e.value("path", "");
    if (path.size() < pathEnd.size() || path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) != 0) continue;
    if (!e.value("interactable", false) || e.value("covered", false)) continue;
    const auto r = e["rect"];
    x = r[0].get<int>() + r[2].get<int>() / 2;
    y = r[1].get<int>() + r[3].get<int>() / 2;
    return true;
  }
  return false;
}

TEST(RealWindow, AMouseClickOnTheSecondLevelButtonOpensTheSaleScene) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (Debian packages xvfb and xdotool)";
  sp::test::TempDir tmp;
  const std::string dir = tmp.path();

  // Xvfb picks a free display and writes its number to the pipe.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Child xvfb({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x1000x24", "-nolisten", "tcp"}, {});
  close(fds[1]);
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string display = "DISPLAY=:" + number;

  // Maps of the title at a few frames, so one of them has the buttons however slow the start.
  std::vector<std::string> args{SPRAYSHOP_GAME_EXE, "--data-dir", dir + "/data", "--seed", "3", "--screenshot", dir + "/window.png"};
  for (int frame : {60, 120, 240, 480}) {
    args.push_back("--ui-map-at");
    args.push_back(std::to_string(frame) + ":" + dir + "/title" + std::to_string(frame) + ".json");
    args.push_back("--screenshot-at");
    args.push_back(std::to_string(frame) + ":" + dir + "/title" + std::to_string(frame) + ".png");
  }
  Child game(args, {display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, dir + "/game.out");
  const std::string log = dir + "/data/log.txt";
  auto logged = [&](const std::string& text) { return sp::test::ReadFile(log).find(text) != std::string::npos; };

  int x = 0, y = 0;
  std::string titleShot;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (int frame : {480, 240, 120, 60})
          if (Centre(dir + "/title" + std::to_string(frame) + ".json", "Title/Level1", x, y)) {
            titleShot = dir + "/title" + std::to_string(frame) + ".png";
            return true;
          }
        return false;
      },
      120))
      << "no UI map showed the title's second level button; log:\n" << sp::test::ReadFile(log);
  ASSERT_TRUE(logged("Scene \"UI\" loaded"));
  EXPECT_FALSE(logged("Scene \"LevelSoldCG\" loaded"));

  // The window, found by its process, and a real pointer click at the button's place in it.
  const std::string env = display + " ";
  const std::string window = dir + "/window.id";
  ASSERT_EQ(Shell(env + "xdotool search --sync --onlyvisible --pid " + std::to_string(game.pid) + " > " + window), 0);
  std::string id = sp::test::ReadFile(window);
  id = id.substr(0, id.find('\n'));
  ASSERT_FALSE(id.empty());
  ASSERT_EQ(Shell(env + "xdotool mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y) + " click 1"), 0);

  // The frame that logs the load draws the scene, and the game finishes a frame before it quits.
  EXPECT_TRUE(WaitUntil([&] { return logged("Scene \"LevelSoldCG\" loaded"); }, 120)) << sp::test::ReadFile(log);
  EXPECT_EQ(game.Stop(SIGTERM), 0) << "a closed window quits cleanly:\n" << sp::test::ReadFile(dir + "/game.out");

  // The window's own last frame: the sale scene, not the title it was clicked on.
  sp::DecodedImage title, after;
  ASSERT_TRUE(Decode(titleShot, title));
  ASSERT_TRUE(Decode(dir + "/window.png", after));
  ASSERT_EQ(after.width, 540);
  ASSERT_EQ(after.height, 960);
  ASSERT_EQ(title.rgba.size(), after.rgba.size());
  double difference = 0;
  for (size_t i = 0; i < after.rgba.size(); ++i) difference += std::abs(int(after.rgba[i]) - int(title.rgba[i]));
  EXPECT_GT(difference / double(after.rgba.size()), 10) << "the window still shows the title";
  EXPECT_TRUE(logged("Buyer asks for goods")) << "the sale scene drew its request";
}

}  // namespace
