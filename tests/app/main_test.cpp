// The binary's own outputs and its ending: files named on the command line, bad numbers, signals
// and a data directory it cannot write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/files.h"
#include "common/game_process.h"
#include "common/temp_dir.h"

namespace sp {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// The -1 start lies outside the 0 to 255 of a normal exit status, so a result nobody filled in
// cannot pass for a clean ending.
struct Finished {
  int exitCode{-1};
  std::string output;
};

struct GameBinary : ::testing::Test {
  // Sends the program's output to a file rather than a pipe, takes the exit code first and reads
  // the file after it, so the text holds everything up to the ending.
  Finished Sprayshop(const std::string& args) {
    const std::string out = tmp / "output.txt";
    Finished r;
    r.exitCode = test::ExitCode(test::Launch(args, out));
    r.output = ReadFile(out);
    return r;
  }
  std::string Headless(const std::string& more) { return "--headless --data-dir " + data + " --frames 3 " + more; }
  // Must stay above data, whose initializer builds its path from it; members are initialized in
  // declaration order.
  test::TempDir tmp{};
  std::string data{tmp / "data"};
};

TEST_F(GameBinary, NonFiniteSecondsAreRefusedWithExitTwo) {
  // A NaN compares false with every bound, so a test like value < 0 would let it through, and
  // infinity passes a lower bound; both need a check of their own.
  for (const char* args : {"--fixed-step nan", "--fixed-step inf", "--ads-latency nan", "--ads-fill -nan"}) {
    const Finished r = Sprayshop(args);
    EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
    EXPECT_NE(r.output.find("needs"), std::string::npos) << args << ": " << r.output;
  }
}

TEST_F(GameBinary, ADirectoryAsAnOutputIsRefusedWithExitTwo) {
  for (const std::string& args : {"--stats " + tmp.path(), "--screenshot " + tmp.path(), "--ui-map-at 1:" + tmp.path()}) {
    const Finished r = Sprayshop(Headless(args));
    EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
    EXPECT_TRUE(fs::is_directory(tmp.path()));
  }
}

TEST_F(GameBinary, ADeviceIsWrittenInPlaceNeverReplaced) {
  const Finished r = Sprayshop(Headless("--stats /dev/null --ui-map-at 1:/dev/null"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  // Writing a temporary file and renaming it over the path would leave a regular file here, so the
  // path must still be a character device.
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null was replaced";
  EXPECT_EQ(r.output.find("could not be written"), std::string::npos) << r.output;
}

TEST_F(GameBinary, AFifoGetsTheOutputWhenSomeoneReadsAndOneLineWhenNobodyDoes) {
  const std::string fifo = tmp / "stats.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    // Opening a FIFO for writing normally blocks until a reader appears. With no reader this run
    // has to give up on the figures, say so and still exit with 0, not hang.
    const Finished r = Sprayshop(Headless("--stats " + fifo));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Nothing reads the FIFO \"" + fifo + "\""), std::string::npos) << r.output;
  }
  // A reader that holds it open: the figures (far below a pipe's buffer) wait there for it.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // O_NONBLOCK lets the open succeed before there is a writer; a blocking one would wait forever,
  // since the game starts only further down.
  ASSERT_GE(reader, 0);
  const Finished r = Sprayshop(Headless("--stats " + fifo));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::string got(1 << 16, '\0');
  const ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  // Guards the resize below: a failed read gives -1, which becomes a huge size_t, and 0 means
  // nothing was written.
  ASSERT_GT(n, 0);
  got.resize(size_t(n));
  EXPECT_NE(got.find("\"peakRssMb\""), std::string::npos) << got;
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(GameBinary, ASymlinkIsFollowedToItsTarget) {
  const std::string target = tmp / "figures.json", link = tmp / "latest.json";
  test::WriteFile(target, "old");
  fs::create_symlink(target, link);
  const std::string dangling = tmp / "map-link.json", mapTarget = tmp / "map.json";
  // The target does not exist yet, so the game has to create it through the link.
  fs::create_symlink(mapTarget, dangling);
  const Finished r = Sprayshop(Headless("--stats " + link + " --ui-map-at 1:" + dangling));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_NE(ReadFile(target).find("\"peakRssMb\""), std::string::npos);
  EXPECT_NE(ReadFile(mapTarget).find("["), std::string::npos);
}

TEST_F(GameBinary, AnUnwritableDataDirectoryPlaysWithoutSaving) {
  // /proc takes no new folders, even from root.
  const Finished r = Sprayshop("--headless --data-dir /proc/sprayshop-nope --frames 30");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const size_t warning = r.output.find("plays without saving");
  ASSERT_NE(warning, std::string::npos) << r.output;
  EXPECT_NE(r.output.rfind("/proc/sprayshop-nope", warning), std::string::npos) << "names the directory: " << r.output;
  EXPECT_EQ(r.output.find("preferences.sqlite ("), std::string::npos) << "the store says nothing more: " << r.output;
  EXPECT_NE(r.output.find("Scene \"UI\" loaded"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("cannot start"), std::string::npos) << r.output;
}

TEST_F(GameBinary, SigtermEndsALongRunThroughTheNormalShutdown) {
  // The game's output goes to a FIFO this test reads, so it knows when the run is under way.
  const std::string fifo = tmp / "output.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = test::Launch("--headless --data-dir " + data + " --frames 100000000 --stats " + (tmp / "stats.json"), fifo);
  // Blocks until the game opens its end for writing, so the FIFO has to exist and the game be
  // launched before this.
  FILE* out = std::fopen(fifo.c_str(), "r");
  ASSERT_TRUE(out);
  std::string output;
  char line[4096];
  bool signalled = false;
  // Goes on reading after the signal until the game closes its end: that collects the shutdown's
  // messages and keeps a full pipe from blocking the game.
  while (std::fgets(line, sizeof line, out)) {
    output += line;
    // Searches all the output so far, since fgets may split a long line over two reads; the flag
    // keeps the signal to one.
    if (!signalled && output.find("Spray Shop started") != std::string::npos) {
      ::kill(pid, SIGTERM);
      signalled = true;
    }
  }
  std::fclose(out);
  EXPECT_EQ(test::ExitCode(pid), 0) << output;
  ASSERT_TRUE(signalled) << output;
  EXPECT_NE(output.find("Asked to stop by a signal"), std::string::npos) << output;
  EXPECT_NE(ReadFile(tmp / "stats.json").find("\"peakRssMb\""), std::string::npos) << "the shutdown wrote the figures";
  EXPECT_TRUE(fs::exists(data + "/preferences.sqlite"));
}

}  // namespace
}  // namespace sp
