#pragma once
// The FFmpeg functions the video decoder calls, opened on first use rather than linked: FFmpeg and
// the hundred libraries it needs stay out of start-up, and without them only video fails.
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace sp {

struct FfmpegLibrary {
  // Loads once and keeps the table; nullptr, after one logged line, when FFmpeg cannot be loaded.
  // Safe from any thread.
  static std::shared_ptr<const FfmpegLibrary> Get();
  // The files to open from now on (libavformat, libavcodec, libavutil, libswscale), replacing the
  // table: tests name one that does not exist. DefaultSonames() are the build's own.
  static void SetSonames(std::vector<std::string> sonames);
  static std::vector<std::string> DefaultSonames();

  decltype(&::avformat_open_input) avformat_open_input{};
  decltype(&::avformat_find_stream_info) avformat_find_stream_info{};
  decltype(&::avformat_close_input) avformat_close_input{};
  decltype(&::av_find_best_stream) av_find_best_stream{};
  decltype(&::av_read_frame) av_read_frame{};
  decltype(&::av_seek_frame) av_seek_frame{};
  decltype(&::avcodec_alloc_context3) avcodec_alloc_context3{};
  decltype(&::avcodec_free_context) avcodec_free_context{};
  decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context{};
  decltype(&::avcodec_open2) avcodec_open2{};
  decltype(&::avcodec_send_packet) avcodec_send_packet{};
  decltype(&::avcodec_receive_frame) avcodec_receive_frame{};
  decltype(&::avcodec_flush_buffers) avcodec_flush_buffers{};
  decltype(&::av_packet_alloc) av_packet_alloc{};
  decltype(&::av_packet_free) av_packet_free{};
  decltype(&::av_packet_unref) av_packet_unref{};
  decltype(&::av_frame_alloc) av_frame_alloc{};
  decltype(&::av_frame_free) av_frame_free{};
  decltype(&::av_frame_unref) av_frame_unref{};
  decltype(&::av_strerror) av_strerror{};
  decltype(&::av_log_set_level) av_log_set_level{};
  decltype(&::sws_getCachedContext) sws_getCachedContext{};
  decltype(&::sws_scale) sws_scale{};
  decltype(&::sws_freeContext) sws_freeContext{};
};

}  // namespace sp
