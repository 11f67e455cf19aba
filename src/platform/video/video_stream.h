#pragma once
// Decodes a video on a worker thread, a few frames ahead of playback, and hands finished frames to
// the frame thread. Normally the frame thread never waits for the decoder: it takes what is ready.
// Deterministic runs pass `wait`, so the picture due at a frame is the same in every run.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/video_frame.h"

namespace sp {

class VideoStream {
 public:
  static constexpr size_t kQueued = 4;  // frames decoded ahead

  VideoStream(std::string path, bool loop);  // starts the worker
  ~VideoStream();                            // stops and joins it
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  void setLoop(bool loop) { m_loop = loop; }

  // Frame thread. Moves the newest ready frame whose time is at or before `time` into `frame`
  // (older ones are dropped) and recycles the buffer `frame` held. False when none is due yet.
  // With `wait`, first decodes until a later frame is ready or the decoder stops (end or error).
  bool TakeFrame(double time, VideoFrame& frame, bool wait = false);
  // Time of the oldest ready frame, if any; with `wait`, false only once none will come.
  bool FirstFrameTime(double* time, bool wait = false) const;
  size_t framesReady() const;
  bool decoding() const;     // more pictures may come: not failed, not at the end of a non-looping video
  bool ended() const;        // a non-looping video was decoded to its end and every frame taken
  double endTime() const;    // when the last frame stops showing; valid once ended()
  std::string error() const; // why it cannot play; empty while all is well
  double decoderCpuSeconds() const { return m_cpuSeconds; }  // CPU time the worker has used

 private:
  void Run(std::string path);
  void Decode(const std::string& path);
  bool Stopped() const { return m_decoderDone || !m_error.empty(); }  // under m_mutex

  mutable std::mutex m_mutex{};
  std::condition_variable m_wake{};       // the worker: room in the queue, or stop
  mutable std::condition_variable m_delivered{};  // a waiting frame thread: a frame, the end or an error
  std::deque<VideoFrame> m_ready{};
  std::vector<VideoFrame> m_pool{};  // buffers coming back from the frame thread
  std::string m_error{};
  bool m_decoderDone{false};
  double m_endTime{0};
  std::atomic<bool> m_loop{false};
  std::atomic<bool> m_stop{false};
  std::atomic<double> m_cpuSeconds{0};
  std::thread m_worker{};
};

}  // namespace sp
