#pragma once
// Decodes a video on a worker thread, a few frames ahead of playback, and hands finished frames to
// the frame thread. The frame thread never waits for the decoder: it takes what is ready.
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
  bool TakeFrame(double time, VideoFrame& frame);
  bool FirstFrameTime(double* time) const;  // time of the oldest ready frame, if any
  size_t framesReady() const;
  bool decoding() const;     // more pictures may come: not failed, not at the end of a non-looping video
  bool ended() const;        // a non-looping video was decoded to its end and every frame taken
  double endTime() const;    // when the last frame stops showing; valid once ended()
  std::string error() const; // why it cannot play; empty while all is well
  double decoderCpuSeconds() const { return m_cpuSeconds; }  // CPU time the worker has used

 private:
  void Run(std::string path);

  mutable std::mutex m_mutex{};
  std::condition_variable m_wake{};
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
