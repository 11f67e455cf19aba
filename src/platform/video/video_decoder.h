#pragma once
// Reads the video track of a local file (MP4 with H.264 or MPEG-4 video, or anything else FFmpeg
// reads) frame by frame. The audio track is ignored. One thread at a time.
// FFmpeg is not linked: the first decoder opens it (FfmpegLibrary), and without it Open fails with
// "FFmpeg is not available".
#include <memory>
#include <string>

#include "platform/video/video_frame.h"

namespace sp {

class VideoDecoder {
 public:
  static constexpr int kMaxSize = 4096;  // wider or taller videos are refused

  enum class Result { Frame, End, Error };

  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  bool Open(const std::string& path, std::string* error);  // false (and *error) when it is not a playable video
  Result Next(VideoFrame& frame, std::string* error);     // the next picture into frame (its buffer is reused)
  bool Rewind(std::string* error);                        // back to the first frame

  int width() const;  // of the stream as opened; frames carry their own size
  int height() const;
  double frameDuration() const;  // seconds, from the stream's frame rate

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl{};
};

}  // namespace sp
