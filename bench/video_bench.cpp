// Video playback costs for the catalogue's video tile:
//  - decoding one 360 x 640 H.264 (and MPEG-4) picture into a texture and uploading it to the GPU,
//    with the decode alone compared against a bare FFmpeg decode + RGBA conversion loop;
//  - what a playing 30 fps tile adds to the frame thread's time per frame of a 60 fps loop, and the
//    decoder thread's CPU time per second of video.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

#include "bench_report.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/graphics.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/video/video_decoder.h"
#include "platform/video/video_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kFps = 30;
constexpr int kFrames = 90;

std::string g_dir{};
std::map<std::string, std::string> g_videos{};  // encoder -> file

// A promo-like picture: a moving gradient with drifting circles and fine texture, so the encoder
// has real motion and detail to code.
void DrawPicture(AVFrame* f, int i) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double cx = kWidth * (0.5 + 0.3 * std::sin(i * 0.07)), cy = kHeight * (0.5 + 0.3 * std::cos(i * 0.05));
      const double d = std::hypot(x - cx, y - cy);
      int v = (x + y + 3 * i) % 200 + ((x * 7 + y * 13) & 15);
      if (d < 80) v = 220 - int(d);
      f->data[0][y * f->linesize[0] + x] = uint8_t(16 + v % 219);
    }
  for (int y = 0; y < kHeight / 2; ++y)
    for (int x = 0; x < kWidth / 2; ++x) {
      f->data[1][y * f->linesize[1] + x] = uint8_t(128 + 60 * std::sin((x + i) * 0.05));
      f->data[2][y * f->linesize[2] + x] = uint8_t(128 + 60 * std::cos((y - i) * 0.04));
    }
}

bool WriteVideo(const std::string& path, const char* encoder) {
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec) return false;
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0) return false;
  AVStream* stream = avformat_new_stream(out, nullptr);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = kWidth;
  ctx->height = kHeight;
  ctx->time_base = {1, kFps};
  ctx->framerate = {kFps, 1};
  ctx->pix_fmt = AV_PIX_FMT_YUV420P;
  ctx->gop_size = 60;
  ctx->max_b_frames = 2;
  ctx->bit_rate = 1200000;  // a typical short promo clip
  if (out->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  bool ok = avcodec_open2(ctx, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, ctx) >= 0;
  stream->time_base = ctx->time_base;
  ok = ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  frame->format = ctx->pix_fmt;
  frame->width = kWidth;
  frame->height = kHeight;
  ok = ok && av_frame_get_buffer(frame, 0) >= 0;
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(out, packet);
    }
  };
  for (int i = 0; ok && i < kFrames; ++i) {
    ok = av_frame_make_writable(frame) >= 0;
    DrawPicture(frame, i);
    frame->pts = i;
    ok = ok && avcodec_send_frame(ctx, frame) >= 0;
    drain();
  }
  avcodec_send_frame(ctx, nullptr);
  drain();
  ok = ok && av_write_trailer(out) >= 0;
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  avio_closep(&out->pb);
  avformat_free_context(out);
  return ok;
}

// One engine with the headless renderer for the whole program: the GL context the uploads go to.
sp::Engine* g_engine{nullptr};

// The next picture, starting the video over at its end; the rewind is not timed.
void NextPicture(benchmark::State& state, sp::VideoDecoder& decoder, sp::VideoFrame& frame, std::string& error) {
  if (decoder.Next(frame, &error) == sp::VideoDecoder::Result::End) {
    state.PauseTiming();
    decoder.Rewind(&error);
    state.ResumeTiming();
    decoder.Next(frame, &error);
  }
}

void DecodeAndUpload(benchmark::State& state, const char* encoder) {
  sp::VideoDecoder decoder;
  std::string error;
  if (!decoder.Open(g_videos[encoder], &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto texture = sp::Texture::Create(kWidth, kHeight);
  auto target = sp::RenderTexture::Create(4, 4, 0);  // tiny target: the blit's draw costs next to nothing
  sp::VideoFrame frame;
  for (auto _ : state) {
    NextPicture(state, decoder, frame, error);
    const size_t row = size_t(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y) std::memcpy(texture->rawPixel(0, kHeight - 1 - y), frame.pixels.data() + size_t(y) * row, row);
    texture->ApplyRect(0, 0, kWidth, kHeight);
    sp::Graphics::Blit(texture, target);  // uploads the texture before drawing it
  }
}

void VideoDecode(benchmark::State& state, const char* encoder) {
  sp::VideoDecoder decoder;
  std::string error;
  if (!decoder.Open(g_videos[encoder], &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  sp::VideoFrame frame;
  for (auto _ : state) {
    NextPicture(state, decoder, frame, error);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}

// The peer: the same work written straight against FFmpeg, decoder set up the same way.
void BareFfmpegDecode(benchmark::State& state, const char* encoder) {
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, g_videos[encoder].c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(fmt, nullptr) < 0) {
    state.SkipWithError("cannot open");
    return;
  }
  const AVCodec* codec = nullptr;
  const int si = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(ctx, fmt->streams[si]->codecpar);
  ctx->thread_count = 1;
  avcodec_open2(ctx, codec, nullptr);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* f = av_frame_alloc();
  SwsContext* sws = nullptr;
  std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4 + 64);  // slack for swscale's vector stores
  for (auto _ : state) {
    while (true) {
      int r = avcodec_receive_frame(ctx, f);
      if (r == 0) break;
      if (r == AVERROR_EOF) {
        state.PauseTiming();
        av_seek_frame(fmt, si, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(ctx);
        state.ResumeTiming();
        continue;
      }
      if (av_read_frame(fmt, pkt) < 0) {
        avcodec_send_packet(ctx, nullptr);
        continue;
      }
      if (pkt->stream_index == si) avcodec_send_packet(ctx, pkt);
      av_packet_unref(pkt);
    }
    sws = sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), f->width, f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
    uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int stride[4] = {f->width * 4, 0, 0, 0};
    sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride);
    av_frame_unref(f);
    benchmark::DoNotOptimize(rgba.data());
  }
  sws_freeContext(sws);
  av_frame_free(&f);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
}

double FrameThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

double g_decoderCpuMsPerSecond{0};

// Frame-thread time of one 60 fps frame, paced in real time so the decoder runs as it would in
// play; with a tile (a player whose picture is drawn each frame) or with only the same draw of a
// still texture.
void TileFrame(benchmark::State& state) {
  const bool playing = state.range(0) != 0;
  sp::SceneObject* tile = sp::SceneObject::Create("video tile");
  auto* player = tile->AddComponent<sp::VideoPlayer>();
  player->setIsLooping(true);
  auto target = sp::RenderTexture::Create(kWidth, kHeight, 0);
  auto still = sp::Texture::Create(kWidth, kHeight);
  if (playing) {
    player->setUrl(g_videos["libx264"]);
    player->Play();
  }
  const auto frame = std::chrono::microseconds(16667);
  auto next = std::chrono::steady_clock::now();
  const auto wall0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The frame thread's CPU time: on a shared machine its wall time mostly measures the neighbours.
    const double t0 = FrameThreadCpuSeconds();
    g_engine->Step(1.0f / 60);
    // Stands in for the raw image drawing the tile's texture (an upload whenever a picture came).
    sp::Graphics::Blit(playing ? std::shared_ptr<sp::TextureBase>(player->texture()) : std::shared_ptr<sp::TextureBase>(still), target);
    state.SetIterationTime(FrameThreadCpuSeconds() - t0);
    next += frame;
    std::this_thread::sleep_until(next);
  }
  if (playing) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    g_decoderCpuMsPerSecond = 1000 * player->decoderCpuSeconds() / wall;
    state.counters["pictures"] = double(player->framesShown());
  }
  sp::SceneObject::DestroyNow(tile);
}

BENCHMARK_CAPTURE(DecodeAndUpload, h264, "libx264")->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(DecodeAndUpload, mpeg4, "mpeg4")->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(VideoDecode, h264, "libx264")->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BareFfmpegDecode, h264, "libx264")->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(TileFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(240)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  const sp::bench::ScratchDir dir("sp-video-bench");
  if (!dir.ok()) return 1;
  g_dir = dir.path();
  av_log_set_level(AV_LOG_QUIET);
  sp::Log::SetEcho(false);
  for (const char* encoder : {"libx264", "mpeg4"}) {
    const std::string path = g_dir + "/" + encoder + ".mp4";
    if (!WriteVideo(path, encoder)) {
      std::fprintf(stderr, "cannot encode the %s test video\n", encoder);
      return 1;
    }
    g_videos[encoder] = path;
  }

  sp::Engine engine;
  g_engine = &engine;
  engine.AddSystem(std::make_unique<sp::GlesRenderer>(sp::DisplayOptions{.headless = true, .width = kWidth, .height = kHeight}));
  if (!engine.GetSystem<sp::GlesRenderer>()->ok()) {
    std::fprintf(stderr, "the headless renderer did not start\n");
    return 1;
  }

  sp::bench::MedianReporter reporter;
  sp::bench::RunBenchmarks(argc, argv, sp::bench::Repetitions::Interleaved, &reporter);

  auto& m = reporter.medians;  // microseconds
  const double ours = m["VideoDecode/h264"], bare = m["BareFfmpegDecode/h264"];
  const double with = m["TileFrame/1"], without = m["TileFrame/0"];
  if (ours <= 0 || bare <= 0 || with <= 0 || without <= 0) {
    for (auto& [k, v] : m) std::fprintf(stderr, "%s = %f\n", k.c_str(), v);
    return 1;
  }
  sp::bench::Ratio("video_decode_h264_360x640", ours, bare, 1.1);
  sp::bench::Figure("video_decode_upload_h264_360x640", m["DecodeAndUpload/h264"], "us", 0);
  sp::bench::Figure("video_decode_upload_mpeg4_360x640", m["DecodeAndUpload/mpeg4"], "us", 0);
  sp::bench::Figure("video_tile_frame_cost_30fps", with - without, "us", 0);
  sp::bench::Figure("video_tile_decoder_cpu_30fps", g_decoderCpuMsPerSecond, "ms_per_s", 1);
  return 0;
}
