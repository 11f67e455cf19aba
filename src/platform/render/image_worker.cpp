/*
 * Runs posted jobs on a single thread fed by a queue. Post appends under the mutex and wakes Run,
 * which takes jobs from the front. The thread starts with the first Post, so a program that posts
 * nothing never creates one.
 */
#include "platform/render/image_worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sp {
namespace {

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();  // finishes the job it is on, drops the rest
  }

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(m_mutex);
      m_jobs.push_back(std::move(job));
      if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
  }

 private:
  void Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      // Checked before the queue, so a stop wins over jobs still waiting.
      if (m_stop) return;
      std::function<void()> job = std::move(m_jobs.front());
      m_jobs.pop_front();
      // Unlocked while the job runs, so other threads, and the job itself, can Post meanwhile.
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  bool m_stop{false};
  std::thread m_thread;
};

Worker g_worker;

}  // namespace

void ImageWorker::Post(std::function<void()> job) { g_worker.Post(std::move(job)); }

}  // namespace sp
