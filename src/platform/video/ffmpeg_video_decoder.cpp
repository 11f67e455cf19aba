/*
 * Decodes one video stream into RGBA pictures with times that start near zero and keep rising.
 * Open builds the FFmpeg objects inside a fresh Impl. Next then alternates between asking the
 * decoder for a picture and feeding it packets, and Convert turns each picture into pixels and a
 * time. Rewind seeks the same objects back to the start. The timing state in Impl links these
 * calls: each picture's time depends on the one before it.
 */
#include "platform/video/video_decoder.h"

#include <algorithm>

#include "platform/video/ffmpeg_library.h"

namespace sp {

namespace {

// Bytes added after the picture, so the buffer's size is not the picture's size: 2 x 2 pixels take
// 16 bytes in a buffer of 80.
constexpr size_t kSlack = 64;

std::string AvError(const FfmpegLibrary& av, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av.av_strerror(code, text, sizeof text);
  return text;
}

// Returns false so a bool method can report and leave in one statement; Next ignores the result
// and returns Result::Error itself. A null `error` drops the text.
bool Fail(std::string* error, std::string what) {
  if (error) *error = std::move(what);
  return false;
}

}  // namespace

struct VideoDecoder::Impl {
  std::shared_ptr<const FfmpegLibrary> av{FfmpegLibrary::Get()};  // null without FFmpeg
  AVFormatContext* format{nullptr};
  AVCodecContext* codec{nullptr};
  AVPacket* packet{nullptr};
  AVFrame* frame{nullptr};
  SwsContext* sws{nullptr};
  int stream{-1};
  AVRational timeBase{1, 1};
  // In timeBase ticks, not seconds; subtracted from each timestamp so a stream that starts late
  // still begins at 0.
  int64_t startPts{0};
  double frameDuration{1.0 / 30};
  // Below zero, so that a first picture at time 0 counts as later than the last one.
  double lastTime{-1};
  bool inputEnded{false};
  bool anyFrame{false};
  int rejectedPackets{0};

  // FFmpeg's free functions accept null, so an Impl whose Open stopped halfway is released by the
  // same lines. Without the function table no object can have been made.
  ~Impl() {
    if (!av) return;
    av->sws_freeContext(sws);
    av->av_frame_free(&frame);
    av->av_packet_free(&packet);
    av->avcodec_free_context(&codec);
    av->avformat_close_input(&format);
  }

  bool Convert(VideoFrame& out, std::string* error) {
    // The size is checked again here because a stream may change its picture size after Open
    // looked at it.
    const int w = frame->width, h = frame->height;
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) return Fail(error, SizeError(w, h));
    // Reuses the context while size and format stay the same, otherwise frees it and makes
    // another, so the result must replace the old pointer.
    sws = av->sws_getCachedContext(sws, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return Fail(error, "cannot convert its pixel format to RGBA");
    out.width = w;
    out.height = h;
    // swscale's vector code may store a little past the last pixel it writes; keep slack for it.
    out.pixels.resize(size_t(w) * size_t(h) * 4 + kSlack);
    // Top row first. A negative stride would flip it for free, but swscale's vector stores then
    // spill into rows it has already written.
    uint8_t* dst[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {w * 4, 0, 0, 0};
    av->sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);

    const int64_t ts = frame->best_effort_timestamp;
    // With a time base of 1/90000, a start of 9000 and a timestamp of 12000, the time is
    // 3000/90000, about 0.033 s. A picture without a timestamp follows the last one by one frame
    // duration; if it is the first, that sum is below zero and is raised to 0 further down.
    double t = ts == AV_NOPTS_VALUE ? lastTime + frameDuration : double(ts - startPts) * av_q2d(timeBase);
    if (t <= lastTime) t = lastTime + frameDuration;  // keeps the timeline moving over broken timestamps
    out.time = std::max(0.0, t);
    out.duration = frameDuration;
    lastTime = out.time;
    anyFrame = true;
    return true;
  }

  static std::string SizeError(int w, int h) {
    return "unsupported picture size " + std::to_string(w) + " x " + std::to_string(h);
  }
};

VideoDecoder::VideoDecoder() : m_impl(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string* error) {
  // Replacing the Impl closes a file opened earlier and resets the timing state and counters.
  m_impl = std::make_unique<Impl>();
  Impl& d = *m_impl;
  if (!d.av) return Fail(error, "FFmpeg is not available");
  int r = d.av->avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
  if (r < 0) return Fail(error, "cannot open it (" + AvError(*d.av, r) + ")");
  r = d.av->avformat_find_stream_info(d.format, nullptr);
  if (r < 0) return Fail(error, "cannot read its streams (" + AvError(*d.av, r) + ")");
  const AVCodec* decoder = nullptr;
  d.stream = d.av->av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (d.stream < 0 || !decoder) return Fail(error, d.stream == AVERROR_STREAM_NOT_FOUND ? "it has no video track" : "no decoder for its video track");
  AVStream* s = d.format->streams[d.stream];
  if (s->codecpar->width <= 0 || s->codecpar->height <= 0 || s->codecpar->width > kMaxSize || s->codecpar->height > kMaxSize)
    return Fail(error, Impl::SizeError(s->codecpar->width, s->codecpar->height));
  d.codec = d.av->avcodec_alloc_context3(decoder);
  if (!d.codec || d.av->avcodec_parameters_to_context(d.codec, s->codecpar) < 0) return Fail(error, "cannot set up its decoder");
  // One thread: a phone-sized clip decodes far faster than it plays, and the worker already runs ahead.
  d.codec->thread_count = 1;
  r = d.av->avcodec_open2(d.codec, decoder, nullptr);
  if (r < 0) return Fail(error, "cannot start its decoder (" + AvError(*d.av, r) + ")");
  d.packet = d.av->av_packet_alloc();
  d.frame = d.av->av_frame_alloc();
  if (!d.packet || !d.frame) return Fail(error, "out of memory");
  d.timeBase = s->time_base;
  d.startPts = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
  // Uses the average rate if known, else FFmpeg's guessed base rate. 25 frames a second gives 0.04
  // s, 1000 is held at 1/240 s, and with no usable rate the default of 1/30 s stays.
  AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
  if (rate.num > 0 && rate.den > 0) d.frameDuration = std::clamp(av_q2d(av_inv_q(rate)), 1.0 / 240, 1.0);
  // Discard everything but the picture: the audio track is not played.
  for (unsigned i = 0; i < d.format->nb_streams; ++i)
    if (int(i) != d.stream) d.format->streams[i]->discard = AVDISCARD_ALL;
  return true;
}

VideoDecoder::Result VideoDecoder::Next(VideoFrame& out, std::string* error) {
  Impl& d = *m_impl;
  if (!d.codec) {
    Fail(error, "not open");
    return Result::Error;
  }
  // The decoder is emptied before it is fed, since one packet may yield no picture or several.
  // Each pass either returns or gives it more input.
  while (true) {
    int r = d.av->avcodec_receive_frame(d.codec, d.frame);
    if (r == 0) {
      const bool ok = d.Convert(out, error);
      // Convert has already written the pixels to `out`, so the decoder can have its buffer back.
      d.av->av_frame_unref(d.frame);
      return ok ? Result::Frame : Result::Error;
    }
    if (r == AVERROR_EOF) {
      if (d.anyFrame) return Result::End;
      Fail(error, "it holds no decodable picture");
      return Result::Error;
    }
    if (r != AVERROR(EAGAIN)) {
      Fail(error, "decoding failed (" + AvError(*d.av, r) + ")");
      return Result::Error;
    }
    // After the closing null packet the decoder should give pictures or the end; asking for more
    // input here would otherwise loop forever.
    if (d.inputEnded) {
      Fail(error, "the decoder stalled at the end");
      return Result::Error;
    }
    r = d.av->av_read_frame(d.format, d.packet);
    if (r < 0) {
      // End of file, or a damaged tail: play what came before it.
      d.av->avcodec_send_packet(d.codec, nullptr);
      // The null packet puts the decoder into draining mode: the following passes collect the
      // pictures it still held, then AVERROR_EOF, without reading the file again.
      d.inputEnded = true;
      continue;
    }
    if (d.packet->stream_index == d.stream) {
      // Rejections add up over the life of this Impl and good packets do not reset the count. The
      // 101st fails the file only if no picture has come out yet.
      r = d.av->avcodec_send_packet(d.codec, d.packet);
      // A damaged packet is skipped; the decoder conceals it. Only a file of nothing but those fails.
      if (r < 0 && ++d.rejectedPackets > 100 && !d.anyFrame) {
        d.av->av_packet_unref(d.packet);
        Fail(error, "its video data is damaged (" + AvError(*d.av, r) + ")");
        return Result::Error;
      }
    }
    d.av->av_packet_unref(d.packet);
  }
}

bool VideoDecoder::Rewind(std::string* error) {
  Impl& d = *m_impl;
  if (!d.codec) return Fail(error, "not open");
  // Seeks to a key frame at or before the start, since decoding cannot begin in the middle of a
  // group of pictures.
  const int r = d.av->av_seek_frame(d.format, d.stream, d.startPts, AVSEEK_FLAG_BACKWARD);
  if (r < 0) return Fail(error, "cannot seek back to the start (" + AvError(*d.av, r) + ")");
  // Drops pictures from before the seek and ends draining mode; without it the decoder would go on
  // reporting the end.
  d.av->avcodec_flush_buffers(d.codec);
  d.inputEnded = false;
  // Left at its old value, it would push the first pictures past the end of the previous pass.
  // anyFrame is kept, so a later pass still counts the file as decodable.
  d.lastTime = -1;
  return true;
}

int VideoDecoder::width() const { return m_impl->codec ? m_impl->codec->width : 0; }
int VideoDecoder::height() const { return m_impl->codec ? m_impl->codec->height : 0; }
double VideoDecoder::frameDuration() const { return m_impl->frameDuration; }

}  // namespace sp
