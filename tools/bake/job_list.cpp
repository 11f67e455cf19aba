/*
 * Runs queued jobs on a small pool of threads that draw indices from one shared atomic counter,
 * then reports failures once the whole pool has joined.
 */
#include "job_list.h"

#include <atomic>
#include <exception>
#include <thread>

#include "bake_error.h"

namespace sp::bake {

void JobList::Add(std::string name, std::function<void()> job) { m_jobs.push_back({std::move(name), std::move(job)}); }

void JobList::Run(unsigned threads) {
  std::vector<std::string> errors(m_jobs.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < m_jobs.size(); i = next++) {
      try {
        m_jobs[i].run();
      } catch (const std::exception& e) {
        // Each index is handed out once, so a worker writes only its own slot and needs no lock.
        errors[i] = m_jobs[i].name + ": " + e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  for (const auto& e : errors)
    if (!e.empty()) throw BakeError(e);
}

}  // namespace sp::bake
