#pragma once
// The web client's heavy work on a thread of its own, in the order it was given: decoding
// downloaded images (and saving the bytes of those that decode), saving cache files and deleting
// old cache folders. Neither a decode nor a slow disk then lands on a frame. Decode results are
// taken on the frame thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/render/image_decoder.h"

namespace sp {

class WebWorker {
 public:
  struct Result {
    std::uint64_t id{0};
    DecodedImage image{};
    std::string error{};  // empty: decoded (and saved, when asked)
  };

  WebWorker() = default;
  ~WebWorker();  // finishes every job given
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  // savePath: where the bytes go (replaced whole) once they decode; empty for none. id > 0.
  // An image whose header claims more than maxSide a side is refused before it is decoded.
  void Decode(std::uint64_t id, std::string bytes, std::string savePath, int maxSide);
  void Save(std::string path, std::string bytes);  // replaced whole
  void DeleteFolder(std::string path);             // with everything in it
  // Forgets a decode; when it is in hand, waits for it, so nothing is saved after this returns.
  void Cancel(std::uint64_t id);
  bool TakeDone(Result& out);  // the oldest finished decode; false when none has finished
  void WaitIdle();             // until every job given so far has finished

 private:
  enum class Kind { Decode, Save, DeleteFolder };
  struct Job {
    Kind kind{Kind::Decode};
    std::uint64_t id{0};
    std::string bytes{};
    std::string path{};
    int maxSide{0};
  };
  void Push(Job job);
  void Run();
  static Result DecodeNow(Job& job);

  std::mutex m_mutex{};
  std::condition_variable m_wake{};  // a job was given, or the worker should stop
  std::condition_variable m_idle{};  // a job finished
  std::deque<Job> m_queue{};
  std::deque<Result> m_done{};
  bool m_busy{false};
  std::uint64_t m_inHand{0};  // id of the decode in hand; 0 for none
  bool m_dropInHand{false};
  bool m_stop{false};
  std::thread m_thread{};  // started by the first job
};

}  // namespace sp
