/*
 * Opens four FFmpeg libraries at run time and fills a table of function pointers from them. Load
 * either returns a table with each library's bindings checked or logs one error and returns null,
 * so callers test one pointer instead of each function. Get and SetSonames both go through a
 * single LoadedOnce holder, which starts with the build's own names and uses Load as its loader.
 */
#include "platform/video/ffmpeg_library.h"

#include "platform/core/log.h"
#include "platform/core/shared_library.h"

namespace sp {

namespace {

// Names are matched to libraries by position: format, codec, util, scale. The first error is kept
// and later steps are skipped, so the log names the earliest failure.
std::shared_ptr<const FfmpegLibrary> Load(const std::vector<std::string>& sonames) {
  SharedLibrary format, codec, util, scale;
  SharedLibrary* libs[] = {&format, &codec, &util, &scale};
  std::string error = sonames.size() == 4 ? "" : "four library names are needed";
  for (size_t i = 0; i < 4 && error.empty(); ++i)
    if (!libs[i]->Open(sonames[i])) error = libs[i]->error();
  auto t = std::make_shared<FfmpegLibrary>();
  if (error.empty()) {
// The field name also becomes the symbol name looked up, so the two cannot drift apart. A new
// function needs a field in the struct and a line here, under the library that exports it.
#define SP_BIND(lib, fn) lib.Bind(t->fn, #fn)
    SP_BIND(format, avformat_open_input);
    SP_BIND(format, avformat_find_stream_info);
    SP_BIND(format, avformat_close_input);
    SP_BIND(format, av_find_best_stream);
    SP_BIND(format, av_read_frame);
    SP_BIND(format, av_seek_frame);
    SP_BIND(codec, avcodec_alloc_context3);
    SP_BIND(codec, avcodec_free_context);
    SP_BIND(codec, avcodec_parameters_to_context);
    SP_BIND(codec, avcodec_open2);
    SP_BIND(codec, avcodec_send_packet);
    SP_BIND(codec, avcodec_receive_frame);
    SP_BIND(codec, avcodec_flush_buffers);
    SP_BIND(codec, av_packet_alloc);
    SP_BIND(codec, av_packet_free);
    SP_BIND(codec, av_packet_unref);
    SP_BIND(util, av_frame_alloc);
    SP_BIND(util, av_frame_free);
    SP_BIND(util, av_frame_unref);
    SP_BIND(util, av_strerror);
    SP_BIND(util, av_log_set_level);
    SP_BIND(scale, sws_getCachedContext);
    SP_BIND(scale, sws_scale);
    SP_BIND(scale, sws_freeContext);
#undef SP_BIND
    // The bindings are not checked one by one; each library is asked once, after all of them,
    // whether it is still ok.
    for (SharedLibrary* lib : libs)
      if (error.empty() && !lib->ok()) error = lib->error();
  }
  if (!error.empty()) {
    Log::Error("FFmpeg could not be loaded ({}); videos do not play this run. Install FFmpeg's libraries to play them.", error);
    return nullptr;
  }
  // FFmpeg's own lines would reach stderr from the worker thread; our errors say what matters.
  t->av_log_set_level(AV_LOG_QUIET);
  return t;
}

}  // namespace

std::vector<std::string> FfmpegLibrary::DefaultSonames() {
  return {SPRAYSHOP_SONAME_AVFORMAT, SPRAYSHOP_SONAME_AVCODEC, SPRAYSHOP_SONAME_AVUTIL, SPRAYSHOP_SONAME_SWSCALE};
}

namespace {
// A function-local static is built on first use, and the language makes that initialisation
// thread-safe, so callers do not depend on the start-up order of globals.
LoadedOnce<FfmpegLibrary, std::vector<std::string>>& Library() {
  static LoadedOnce<FfmpegLibrary, std::vector<std::string>> library(FfmpegLibrary::DefaultSonames(), Load);
  return library;
}
}  // namespace

std::shared_ptr<const FfmpegLibrary> FfmpegLibrary::Get() { return Library().Get(); }

void FfmpegLibrary::SetSonames(std::vector<std::string> sonames) { Library().Rename(std::move(sonames)); }

}  // namespace sp
