#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sp::bake {

// Independent pieces of a bake, run on a few threads. Each job writes its own files, so the
// order in which they finish never changes the output.
class JobList {
 public:
  void Add(std::string name, std::function<void()> job);
  void Run(unsigned threads);  // throws the first failure (in list order) after all jobs stopped

 private:
  struct Job {
    std::string name{};
    std::function<void()> run{};
  };
  std::vector<Job> m_jobs{};
};

}  // namespace sp::bake
