#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/quiet_log_test.h"
#include "common/temp_dir.h"

namespace sp {
namespace {

using LogThreads = test::QuietLogTest;

// Writers on several threads, as an SDK's completion or an encoder would: every line arrives
// whole, in the file and in the kept lines, and each thread's lines keep their order.
TEST_F(LogThreads, LinesFromSeveralThreadsAreWholeAndInOrder) {
  test::TempDir dir;
  const std::string path = dir.path() + "/log.txt";
  ASSERT_TRUE(Log::OpenFile(path));
  constexpr int kThreads = 6, kLines = 400;
  const std::string padding(200, 'x');  // long lines are the ones a racing write would tear
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &padding] {
      for (int i = 0; i < kLines; ++i) Log::Info("thread {} line {} {}", t, i, padding);
    });
  for (auto& th : threads) th.join();
  Log::CloseFile();

  auto check = [&](const std::vector<std::string>& lines, const char* where) {
    const std::regex whole("^(\\[info\\] )?thread ([0-9]+) line ([0-9]+) x{200}$");
    std::map<int, int> next;
    for (const std::string& l : lines) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(l, m, whole)) << where << ": a torn line: " << l.substr(0, 80);
      const int t = std::stoi(m[2]), i = std::stoi(m[3]);
      ASSERT_EQ(i, next[t]) << where << ": thread " << t << " out of order";
      next[t] = i + 1;
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines) << where << ": thread " << t;
  };
  std::vector<std::string> kept;
  for (auto& l : Log::Lines()) kept.push_back(l.text);
  check(kept, "kept lines");
  std::vector<std::string> file;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) file.push_back(l);
  check(file, "log file");
}

}  // namespace
}  // namespace sp
