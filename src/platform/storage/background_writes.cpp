#include "platform/storage/background_writes.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/run_reset.h"
#include "platform/storage/files.h"

namespace sp {
namespace {

struct Write {
  std::string path;
  std::function<std::vector<uint8_t>()> make;
};

class Worker {
 public:
  // Unlike image decodes, writes still queued at exit are finished: they are the player's saves.
  ~Worker() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

  void Post(Write write) {
    {
      std::lock_guard lock(m_mutex);
      m_jobs.push_back(std::move(write));
      if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_all();
  }

  void Wait(const std::string* path) {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return !Pending(path); });
  }

 private:
  bool Pending(const std::string* path) const {
    if (!path) return !m_jobs.empty() || !m_running.empty();
    if (m_running == *path) return true;
    for (const Write& w : m_jobs)
      if (w.path == *path) return true;
    return false;
  }

  void Run() {
#ifdef __linux__
    // Below the frame thread, and so are the encoder's threads it starts: on a phone's few cores a
    // save must not take the frames' time, it may take longer.
    setpriority(PRIO_PROCESS, pid_t(gettid()), 10);
#endif
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      if (m_jobs.empty()) return;  // stopping, and nothing left to write
      Write write = std::move(m_jobs.front());
      m_jobs.pop_front();
      m_running = write.path;
      lock.unlock();
      const std::vector<uint8_t> bytes = write.make();
      if (!bytes.empty()) Files::WriteBytes(write.path, bytes);
      lock.lock();
      m_running.clear();
      m_done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::deque<Write> m_jobs;
  std::string m_running;  // the path being written, empty when idle
  bool m_stop{false};
  std::thread m_thread;
};

// Made at first use, so it is gone before the log it may still write to at exit.
Worker& TheWorker() {
  static Worker worker;
  return worker;
}

// A new run (a test's next game) never races the previous run's writes into its data directory.
[[maybe_unused]] const bool kReset = RunReset::Add([] { BackgroundWrites::WaitAll(); });

}  // namespace

void BackgroundWrites::Post(std::string path, std::function<std::vector<uint8_t>()> make) {
  TheWorker().Post({std::move(path), std::move(make)});
}

void BackgroundWrites::Wait(const std::string& path) { TheWorker().Wait(&path); }

void BackgroundWrites::WaitAll() { TheWorker().Wait(nullptr); }

}  // namespace sp
