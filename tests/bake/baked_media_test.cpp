// Baked sounds and videos: valid PCM of the expected length and level, and videos that FFmpeg
// decodes into portrait frames of the promised size and length.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "baked_assets.h"

using namespace sp::bake_test;

TEST(BakedSounds, EveryClipIsPcmOfItsLengthWithoutClipping) {
  // File names without extension, with the length each clip must have. The length is checked to
  // the exact sample, so changing a clip's duration in the baker means changing it here too.
  const struct {
    const char* file;
    double seconds;
  } clips[] = {
      {"win", 1.6},  {"button_down", 0.09}, {"button_up", 0.08}, {"wrong", 0.5}, {"get_coin", 0.5},  {"coin_fly", 0.6},
      {"tips", 0.7}, {"hit", 0.35},         {"spray", 1.0},      {"pen", 0.8},   {"fireworks", 1.8}, {"photo", 0.4},
      {"music_loop", 16.0},
  };
  for (const auto& c : clips) {
    SCOPED_TRACE(c.file);
    const WavInfo w = ParseWav(ReadBytes(AssetPath(std::string("sounds/") + c.file + ".wav")));
    // The fields checked below mean nothing unless parsing succeeded, so a bad file ends the test.
    ASSERT_TRUE(w.ok) << "not a well-formed WAV";
    EXPECT_EQ(w.format, 1) << "PCM";
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.sampleRate, 44100);
    // Mono sound has one sample per time step: 0.09 s gives 3969. Rounding matters because the
    // product may land just below the whole number, and truncating would lose a sample.
    EXPECT_EQ(w.samples.size(), static_cast<size_t>(std::lround(c.seconds * 44100)));
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit in 16 bits.
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32000) << "too close to clipping";
    EXPECT_GT(peak, 6000) << "too quiet to hear";
  }
}

TEST(BakedSounds, MusicLoopsWithoutAClick) {
  const WavInfo w = ParseWav(ReadBytes(AssetPath("sounds/music_loop.wav")));
  ASSERT_TRUE(w.ok);
  // The jump from the last sample back to the first is no bigger than the steps inside the track.
  int biggestStep = 0;
  for (size_t i = 1; i < w.samples.size(); ++i) biggestStep = std::max(biggestStep, std::abs(w.samples[i] - w.samples[i - 1]));
  EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), biggestStep);
  // A fixed limit as well, since one loud step inside the track would let the relative check above
  // accept an audible jump.
  EXPECT_LT(std::abs(w.samples.front() - w.samples.back()), 2000);
}

TEST(BakedVideos, EveryVideoDecodesToPortraitFramesOfThreeToFiveSeconds) {
  int videos = 0;
  for (const auto& e : std::filesystem::directory_iterator(AssetPath("catalogue/app/videos"))) {
    const std::string path = e.path().string();
    SCOPED_TRACE(path);
    ++videos;
    AVFormatContext* fmt = nullptr;
    ASSERT_EQ(avformat_open_input(&fmt, path.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(fmt, nullptr), 0);
    const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(stream, 0);
    // The container's duration is in units of AV_TIME_BASE, microseconds: 4000000 becomes 4.0 s.
    const double seconds = static_cast<double>(fmt->duration) / AV_TIME_BASE;
    EXPECT_GE(seconds, 3.0);
    EXPECT_LE(seconds, 5.0);
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[stream]->codecpar->codec_id);
    ASSERT_NE(codec, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    // The decoder needs the stream's size and setup data from the container, so they are copied in
    // before it is opened.
    avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar);
    ASSERT_EQ(avcodec_open2(ctx, codec, nullptr), 0);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool decoded = false;
    // A decoder may take several packets before it gives out a frame, so feeding goes on until one
    // arrives or the file ends. Each packet is released in every pass, including those of other
    // streams.
    while (!decoded && av_read_frame(fmt, pkt) >= 0) {
      if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) == 0)
        decoded = avcodec_receive_frame(ctx, frame) == 0;
      av_packet_unref(pkt);
    }
    if (!decoded) {
      // A null packet tells the decoder that the input has ended, which makes it hand over frames
      // it was still holding back.
      avcodec_send_packet(ctx, nullptr);
      decoded = avcodec_receive_frame(ctx, frame) == 0;
    }
    EXPECT_TRUE(decoded) << "no frame decodes";
    EXPECT_EQ(frame->width, 360);
    EXPECT_EQ(frame->height, 640);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
  }
  // Without this, an empty folder would pass, as the loop would check nothing.
  EXPECT_GE(videos, 3);
}
