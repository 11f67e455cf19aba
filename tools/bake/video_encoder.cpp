/*
 * Turns a sequence of rendered images into a finished MP4 held in a byte vector, without touching
 * disk. EncodeMp4 asks the callback for each image in index order, ToYuv converts it into one
 * reused frame, the encoder turns frames into packets, and the muxer writes those through a custom
 * I/O context into MemorySink. Failures reported through Check become BakeError exceptions, and
 * the FFmpeg objects are released on both the normal and the throwing path once encoding has
 * begun.
 */
#include "video_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include "bake_error.h"

namespace sp::bake {

namespace {

// Seekable memory sink, since the MP4 muxer goes back to patch its headers.
struct MemorySink {
  std::vector<uint8_t> bytes{};
  int64_t pos{0};

  static int Write(void* opaque, uint8_t* buf, int size) {  // FFmpeg 5 passes a non-const buffer
    auto* s = static_cast<MemorySink*>(opaque);
    // Grows only when the write passes the end. After a backward seek, bytes are overwritten in
    // place: 4 bytes at position 40 of a 1000-byte file leave the size at 1000.
    if (s->pos + size > static_cast<int64_t>(s->bytes.size())) s->bytes.resize(s->pos + size);
    std::memcpy(s->bytes.data() + s->pos, buf, size);
    s->pos += size;
    return size;
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* s = static_cast<MemorySink*>(opaque);
    // A size query, which must leave the write position alone.
    if (whence == AVSEEK_SIZE) return static_cast<int64_t>(s->bytes.size());
    if (whence == SEEK_SET) s->pos = offset;
    else if (whence == SEEK_CUR) s->pos += offset;
    else if (whence == SEEK_END) s->pos = static_cast<int64_t>(s->bytes.size()) + offset;
    return s->pos;
  }
};

const AVCodec* PickCodec() {
  const AVCodec* c = avcodec_find_encoder_by_name("libx264");
  return c ? c : avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

// BT.601 limited range, with chroma averaged over 2x2 blocks.
void ToYuv(const Image& img, AVFrame* f) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::vec4 p = glm::clamp(img.at(x, y), 0.0f, 1.0f);
      // Black gives 16 and white gives 16 + 65.481 + 128.553 + 24.966 = 235, the ends of limited
      // range.
      const float Y = 16.0f + 65.481f * p.r + 128.553f * p.g + 24.966f * p.b;
      f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(std::lround(Y));
    }
  for (int y = 0; y < img.height / 2; ++y)
    for (int x = 0; x < img.width / 2; ++x) {
      glm::vec4 p(0.0f);
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) p += glm::clamp(img.at(2 * x + i, 2 * y + j), 0.0f, 1.0f);
      p *= 0.25f;
      // Neutral grey stays at 128 as the weights cancel; pure blue gives cb 240 and cr 109.786,
      // rounded to 110.
      const float cb = 128.0f - 37.797f * p.r - 74.203f * p.g + 112.0f * p.b;
      const float cr = 128.0f + 112.0f * p.r - 93.786f * p.g - 18.214f * p.b;
      f->data[1][y * f->linesize[1] + x] = static_cast<uint8_t>(std::lround(cb));
      f->data[2][y * f->linesize[2] + x] = static_cast<uint8_t>(std::lround(cr));
    }
}

// Only negative values are errors, so positive success codes pass.
void Check(int err, const char* what) {
  if (err < 0) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof(buf));
    throw BakeError(std::string("video encoding failed at ") + what + ": " + buf);
  }
}

}  // namespace

std::string VideoCodecName() { return PickCodec() ? PickCodec()->name : "none"; }

std::vector<uint8_t> EncodeMp4(int width, int height, int fps, int frames, const std::function<Image(int)>& frame) {
  av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics are noise in a build log
  const AVCodec* codec = PickCodec();
  if (!codec) throw BakeError("libavcodec has neither libx264 nor an MPEG-4 encoder");
  MemorySink sink;
  AVFormatContext* oc = nullptr;
  Check(avformat_alloc_output_context2(&oc, nullptr, "mp4", nullptr), "output");
  oc->flags |= AVFMT_FLAG_BITEXACT;
  const int bufferSize = 1 << 16;
  auto* ioBuffer = static_cast<uint8_t*>(av_malloc(bufferSize));
  oc->pb = avio_alloc_context(ioBuffer, bufferSize, 1, &sink, nullptr, &MemorySink::Write, &MemorySink::Seek);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  AVFrame* f = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  // The buffer is freed through oc->pb because libavformat may have replaced the one first
  // allocated, and avio_context_free leaves it to the caller.
  auto cleanup = [&] {
    av_packet_free(&pkt);
    av_frame_free(&f);
    avcodec_free_context(&ctx);
    if (oc->pb) {
      av_freep(&oc->pb->buffer);
      avio_context_free(&oc->pb);
    }
    avformat_free_context(oc);
  };
  try {
    ctx->width = width;
    ctx->height = height;
    // One tick per frame, which lets the frame index serve directly as pts.
    ctx->time_base = AVRational{1, fps};
    ctx->framerate = AVRational{fps, 1};
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->gop_size = fps;
    ctx->max_b_frames = 2;
    ctx->thread_count = 1;
    ctx->color_range = AVCOL_RANGE_MPEG;
    ctx->colorspace = AVCOL_SPC_BT470BG;
    ctx->flags |= AV_CODEC_FLAG_BITEXACT;
    // Must be set before avcodec_open2, which then puts the codec headers in extradata for the
    // stream parameters copied below.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (std::string(codec->name) == "libx264") {
      av_opt_set(ctx->priv_data, "preset", "veryfast", 0);
      av_opt_set(ctx->priv_data, "crf", "24", 0);
      av_opt_set(ctx->priv_data, "tune", "animation", 0);
    } else {
      ctx->bit_rate = 900000;
    }
    Check(avcodec_open2(ctx, codec, nullptr), "codec");
    AVStream* stream = avformat_new_stream(oc, nullptr);
    Check(avcodec_parameters_from_context(stream->codecpar, ctx), "stream");
    stream->time_base = ctx->time_base;
    Check(avformat_write_header(oc, nullptr), "header");

    f->format = ctx->pix_fmt;
    f->width = width;
    f->height = height;
    Check(av_frame_get_buffer(f, 0), "frame");
    auto drain = [&] {
      while (true) {
        const int r = avcodec_receive_packet(ctx, pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
        Check(r, "packet");
        // Writing the header may change the stream's time base. If the muxer picks 1/15360 at 30
        // fps, pts 2 becomes 1024.
        av_packet_rescale_ts(pkt, ctx->time_base, stream->time_base);
        pkt->stream_index = stream->index;
        Check(av_interleaved_write_frame(oc, pkt), "write");
      }
    };
    for (int i = 0; i < frames; ++i) {
      // The encoder may still reference the previous picture, so this gives f fresh buffers when
      // needed instead of overwriting that one.
      Check(av_frame_make_writable(f), "frame");
      ToYuv(frame(i), f);
      f->pts = i;
      Check(avcodec_send_frame(ctx, f), "send");
      drain();
    }
    // A null frame starts draining, releasing the packets held back for B-frames and lookahead.
    // They must be written before the trailer.
    Check(avcodec_send_frame(ctx, nullptr), "flush");
    drain();
    Check(av_write_trailer(oc), "trailer");
    avio_flush(oc->pb);
  } catch (...) {
    cleanup();
    throw;
  }
  cleanup();
  return sink.bytes;
}

}  // namespace sp::bake
