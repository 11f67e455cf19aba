#pragma once
// Decodes downloaded images on a thread of its own, and saves the bytes of those that decode to a
// cache file when asked, so neither a decode nor a disk write lands on a frame. Jobs finish in the
// order they were given; their results are taken on the frame thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/render/image_decoder.h"

namespace sp {

class ImageDecodeWorker {
 public:
  struct Result {
    std::uint64_t id{0};
    DecodedImage image{};
    std::string error{};  // empty: decoded (and saved, when asked)
  };

  ImageDecodeWorker() = default;
  ~ImageDecodeWorker();  // drops what is queued, finishes the job in hand
  ImageDecodeWorker(const ImageDecodeWorker&) = delete;
  ImageDecodeWorker& operator=(const ImageDecodeWorker&) = delete;

  // savePath: where the bytes go (replaced whole) once they decode; empty for none.
  void Submit(std::uint64_t id, std::string bytes, std::string savePath);
  // Forgets the job; when it is in hand, waits for it, so nothing is saved after this returns.
  void Cancel(std::uint64_t id);
  bool TakeDone(Result& out);  // the oldest finished job; false when none has finished
  void WaitIdle();             // until every job given so far has finished

 private:
  struct Job {
    std::uint64_t id{0};
    std::string bytes{};
    std::string savePath{};
  };
  void Run();
  static Result Decode(Job& job);

  std::mutex m_mutex{};
  std::condition_variable m_wake{};  // a job was given, or the worker should stop
  std::condition_variable m_idle{};  // a job finished
  std::deque<Job> m_queue{};
  std::deque<Result> m_done{};
  std::uint64_t m_inHand{0};  // id of the job being decoded; 0 for none
  bool m_dropInHand{false};
  bool m_stop{false};
  std::thread m_thread{};  // started by the first job
};

}  // namespace sp
