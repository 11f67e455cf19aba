/*
 * Two threads share a bounded queue here: the worker decodes into m_ready until it holds kQueued
 * frames, then sleeps until TakeFrame makes room. Used buffers travel back through m_pool so their
 * storage can serve again. m_mutex guards both containers, the error and the end marker, while the
 * stop flag, loop flag and CPU time are atomics.
 */
#include "platform/video/video_stream.h"

#include <time.h>

#include <utility>

#include "platform/video/video_decoder.h"

namespace sp {

namespace {
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}
}  // namespace

VideoStream::VideoStream(std::string path, bool loop) : m_loop(loop) {
  m_worker = std::thread([this, p = std::move(path)]() mutable { Run(std::move(p)); });
}

VideoStream::~VideoStream() {
  {
    std::lock_guard lock(m_mutex);
    // Set under the lock, so the worker cannot test its wait condition, miss the flag and then
    // sleep through the notify.
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

void VideoStream::Run(std::string path) {
  Decode(path);
  // Unless it was stopped, Decode has recorded an end or an error by now, so a frame thread
  // blocked on m_delivered wakes and sees that nothing more will come.
  m_delivered.notify_all();
}

void VideoStream::Decode(const std::string& path) {
  VideoDecoder decoder;
  std::string error;
  if (!decoder.Open(path, &error)) {
    std::lock_guard lock(m_mutex);
    m_error = error;
    return;
  }
  double offset = 0;   // where the current pass starts on the timeline
  double passEnd = 0;  // end of the last frame decoded in this pass, from its start
  bool passHadFrame = false;
  VideoFrame frame;
  while (!m_stop) {
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stop || m_ready.size() < kQueued; });
      if (m_stop) return;
      if (!m_pool.empty()) {
        frame = std::move(m_pool.back());
        m_pool.pop_back();
      }
    }
    const VideoDecoder::Result r = decoder.Next(frame, &error);
    m_cpuSeconds = ThreadCpuSeconds();
    if (r == VideoDecoder::Result::Frame) {
      passEnd = frame.time + frame.duration;
      passHadFrame = true;
      frame.time += offset;
      {
        std::lock_guard lock(m_mutex);
        m_ready.push_back(std::move(frame));
      }
      m_delivered.notify_all();
      frame = VideoFrame{};
      continue;
    }
    // A pass without a picture would rewind forever.
    if (r == VideoDecoder::Result::End && m_loop && passHadFrame) {
      if (decoder.Rewind(&error)) {
        // The next pass continues the timeline: if the last frame starts at 9.96 s and lasts 0.04
        // s, passEnd is 10 and the new pass's frame at 0 is queued as 10.
        offset += passEnd;
        passEnd = 0;
        passHadFrame = false;
        continue;
      }
    }
    std::lock_guard lock(m_mutex);
    // After a failed Rewind r is still End, so the message in `error` is what tells that failure
    // from a normal end.
    if (r == VideoDecoder::Result::End && error.empty()) {
      m_decoderDone = true;
      m_endTime = offset + passEnd;
    } else {
      m_error = error.empty() ? "decoding stopped" : error;
    }
    return;
  }
}

bool VideoStream::TakeFrame(double time, VideoFrame& frame, bool wait) {
  bool took = false;
  std::unique_lock lock(m_mutex);
  for (;;) {
    bool freed = false;
    // With frames at 0.00, 0.04 and 0.08 and a time of 0.05, two are popped, the 0.04 one ends up
    // in `frame` and 0.08 stays queued.
    while (!m_ready.empty() && m_ready.front().time <= time) {
      std::swap(frame, m_ready.front());
      m_pool.push_back(std::move(m_ready.front()));
      m_ready.pop_front();
      took = freed = true;
    }
    if (freed) m_wake.notify_one();
    // A ready frame later than `time` proves nothing due now is still to come.
    if (!wait || !m_ready.empty() || Stopped()) return took;
    m_delivered.wait(lock);
  }
}

bool VideoStream::FirstFrameTime(double* time, bool wait) const {
  std::unique_lock lock(m_mutex);
  if (wait) m_delivered.wait(lock, [&] { return !m_ready.empty() || Stopped(); });
  if (m_ready.empty()) return false;
  *time = m_ready.front().time;
  return true;
}

size_t VideoStream::framesReady() const {
  std::lock_guard lock(m_mutex);
  return m_ready.size();
}

bool VideoStream::decoding() const {
  std::lock_guard lock(m_mutex);
  return !Stopped();
}

bool VideoStream::ended() const {
  std::lock_guard lock(m_mutex);
  return m_decoderDone && m_ready.empty();
}

double VideoStream::endTime() const {
  std::lock_guard lock(m_mutex);
  return m_endTime;
}

std::string VideoStream::error() const {
  std::lock_guard lock(m_mutex);
  return m_error;
}

}  // namespace sp
