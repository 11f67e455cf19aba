// FFmpeg is opened when the first video is, not linked: a machine without one of its libraries
// gets one clear line and videos that fail to open, and nothing else stops.
#include "platform/video/ffmpeg_library.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/core/log.h"
#include "platform/video/video_decoder.h"
#include "platform/video/test_video.h"

namespace sp {
namespace {

// Counts the logged lines that contain `text`, so a test can tell a message logged once from one
// repeated at every attempt.
int LinesHolding(std::string_view text) {
  const auto lines = Log::Lines();
  return int(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

class FfmpegLibraryTest : public test::QuietLogTest {
 protected:
  // The library names are shared by the whole program, so they are put back even when a test ends
  // early; otherwise later tests could not load FFmpeg.
  void TearDown() override {
    FfmpegLibrary::SetSonames(FfmpegLibrary::DefaultSonames());
    QuietLogTest::TearDown();
  }
  std::string MakeVideo() {
    const std::string path = dir / "good.mp4";
    std::string error;
    // A fatal assertion can't be used in a function that returns a value, so the failure is
    // recorded and the path is returned anyway.
    if (!test::WriteTestVideo(path, {.frames = 3}, &error)) ADD_FAILURE() << "cannot write the test video: " << error;
    return path;
  }
  test::TempDir dir;
};

TEST_F(FfmpegLibraryTest, TheBuildsOwnLibrariesDecode) {
  ASSERT_TRUE(FfmpegLibrary::Get());
  VideoDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(MakeVideo(), &error)) << error;
  VideoFrame frame;
  EXPECT_EQ(decoder.Next(frame, &error), VideoDecoder::Result::Frame) << error;
}

TEST_F(FfmpegLibraryTest, AnyMissingLibraryFailsVideoWithOneLineAndComesBackWhenRestored) {
  const std::string video = MakeVideo();
  // Each of the four libraries goes missing in turn while the other three keep their real names.
  for (size_t missing = 0; missing < 4; ++missing) {
    SCOPED_TRACE(missing);
    // The count below must see this round's line alone, not those of the rounds before.
    Log::ClearLines();
    std::vector<std::string> names = FfmpegLibrary::DefaultSonames();
    names[missing] = "libsprayshop-absent.so.0";
    FfmpegLibrary::SetSonames(names);
    // The second attempt must fail with the same error but add no second log line.
    for (int attempt = 0; attempt < 2; ++attempt) {
      VideoDecoder decoder;
      std::string error;
      EXPECT_FALSE(decoder.Open(video, &error));
      EXPECT_EQ(error, "FFmpeg is not available");
      // A decoder that never opened must answer Next and Rewind with failure too.
      VideoFrame frame;
      EXPECT_EQ(decoder.Next(frame, &error), VideoDecoder::Result::Error);
      EXPECT_FALSE(decoder.Rewind(&error));
    }
    EXPECT_EQ(LinesHolding("FFmpeg could not be loaded (libsprayshop-absent.so.0"), 1) << "one line a run, naming the file";
    EXPECT_FALSE(FfmpegLibrary::Get());

    // Setting the names must also discard the remembered failure, so that the next Open tries to
    // load again.
    FfmpegLibrary::SetSonames(FfmpegLibrary::DefaultSonames());
    VideoDecoder decoder;
    std::string error;
    EXPECT_TRUE(decoder.Open(video, &error)) << error;
  }
}

TEST_F(FfmpegLibraryTest, ALibraryWithoutTheFunctionsIsRefused) {
  // A real library that is not FFmpeg: it loads, but the functions are not in it.
  std::vector<std::string> names = FfmpegLibrary::DefaultSonames();
  // The name in this slot is the one searched for sws_getCachedContext, so the log has to mention
  // that function.
  names[3] = "libz.so.1";
  FfmpegLibrary::SetSonames(names);
  EXPECT_FALSE(FfmpegLibrary::Get());
  EXPECT_EQ(LinesHolding("sws_getCachedContext"), 1);
}

}  // namespace
}  // namespace sp
