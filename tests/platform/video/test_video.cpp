/*
 * Encodes a short MP4 through libavcodec and libavformat, with pixel values any test can compute
 * again. Each picture is filled, sent to the encoder and drained into the muxer; a final flush and
 * the trailer complete the file. A single `ok` flag carries failure past the later steps to the
 * shared cleanup.
 */
#include "platform/video/test_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace sp::test {

// Stays within 30 to 209 and moves by 17 per frame until it wraps: frame 10 gives 200, frame 11
// gives 37.
int BottomGray(int frame) { return 30 + (frame * 17) % 180; }
// Spans video-range luma, 16 at x = 0 to 235 at x = width - 1; `width` must be at least 2.
int TopRamp(int x, int width) { return 16 + x * 219 / (width - 1); }

bool WriteTestVideo(const std::string& path, const VideoSpec& spec, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = what;
    return false;
  };
  av_log_set_level(AV_LOG_QUIET);
  const AVCodec* codec = avcodec_find_encoder_by_name(spec.encoder);
  if (!codec) return fail("encoder not available");
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0) return fail("no mp4 muxer");
  AVStream* stream = avformat_new_stream(out, nullptr);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = spec.width;
  ctx->height = spec.height;
  ctx->time_base = {1, spec.fps};
  ctx->framerate = {spec.fps, 1};
  ctx->pix_fmt = AV_PIX_FMT_YUV420P;
  ctx->gop_size = 12;
  ctx->max_b_frames = 2;  // reordered frames, as real files have
  ctx->bit_rate = 800000;
  if (out->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  bool ok = avcodec_open2(ctx, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, ctx) >= 0;
  stream->time_base = ctx->time_base;
  ok = ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
  ok = ok && avformat_write_header(out, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  frame->format = ctx->pix_fmt;
  frame->width = ctx->width;
  frame->height = ctx->height;
  ok = ok && av_frame_get_buffer(frame, 0) >= 0;
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      // Writing the header may change the stream's time base, so timestamps counted in frames are
      // converted.
      av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(out, packet);
    }
  };
  for (int i = 0; ok && i < spec.frames; ++i) {
    // The encoder may still hold the previous picture's buffer; this gives us one we may
    // overwrite.
    ok = av_frame_make_writable(frame) >= 0;
    for (int y = 0; y < spec.height; ++y)
      for (int x = 0; x < spec.width; ++x) frame->data[0][y * frame->linesize[0] + x] = uint8_t(y < spec.height / 2 ? TopRamp(x, spec.width) : BottomGray(i));
    for (int y = 0; y < spec.height / 2; ++y)
      for (int x = 0; x < spec.width / 2; ++x) {
        frame->data[1][y * frame->linesize[1] + x] = 128;
        frame->data[2][y * frame->linesize[2] + x] = 128;
      }
    frame->pts = i;
    ok = ok && avcodec_send_frame(ctx, frame) >= 0;
    drain();
  }
  if (ok) {
    // A null frame flushes the encoder, which holds pictures back to reorder them; without it the
    // last ones would be lost.
    avcodec_send_frame(ctx, nullptr);
    drain();
    ok = av_write_trailer(out) >= 0;
  }
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  if (out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  return ok || fail("encoding failed");
}

}  // namespace sp::test
