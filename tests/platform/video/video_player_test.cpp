/*
 * Plays small generated videos through a VideoPlayer and checks the pixels, the count of pictures
 * shown and the playing state after each engine step. A worker thread decodes while the engine's
 * clock decides which picture is due, so most tests wait for the decoder before stepping one
 * frame. The expected pixels come from the known pattern of the test videos: a ramp above, and a
 * gray below that identifies the frame. The deterministic tests do no waiting of their own and
 * expect repeated runs to match byte for byte.
 */
#include "platform/video/video_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/audio/test_wav.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/video/ffmpeg_library.h"
#include "platform/video/test_video.h"

namespace sp {
namespace {

// One picture's duration at the test videos' default 30 frames a second, so one step moves on by
// one picture.
constexpr float kFrame = 1.0f / 30;

class VideoPlayerTest : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    player = SceneObject::Create("tile")->AddComponent<VideoPlayer>();
  }

  std::string MakeVideo(const char* name, const test::VideoSpec& spec) {
    const std::string path = dir / name;
    std::string error;
    if (!test::WriteTestVideo(path, spec, &error)) ADD_FAILURE() << "cannot write the test video: " << error;
    return path;
  }
  // Waits for the decoder's thread without advancing the engine's clock; false after `seconds`, a
  // bound far beyond any of these small videos.
  static bool WaitFor(const std::function<bool()>& done, double seconds = 30) {
    // The steady clock can't jump when the system time is changed, so the limit holds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Steps one frame once the decoder has the next picture ready, so each step shows a new one.
  void StepWithDecoder() {
    // Also stops waiting when nothing is being decoded any more, so a video that has ended or
    // failed doesn't use up the whole time limit.
    EXPECT_TRUE(WaitFor([&] { return player->framesReady() > 0 || !player->isDecoding(); })) << "the decoder went quiet";
    engine.Step(kFrame);
  }
  std::vector<uint8_t> Pixels() const {
    const Texture& t = *player->texture();
    // A copy, so it stays as it was when later frames are written into the same texture.
    return std::vector<uint8_t>(t.rawData(), t.rawData() + t.rawSize());
  }
  // Red channel at the right edge of the top half and the centre of the bottom half.
  int TopRed() const { return player->texture()->rawPixel(player->width() - 1, player->height() * 3 / 4)[0]; }
  // Row 0 is the bottom of the texture, so a quarter of the height up is the middle of the
  // picture's lower half.
  int BottomRed() const { return player->texture()->rawPixel(player->width() / 2, player->height() / 4)[0]; }
  // Video luma runs from 16 for black to 235 for white; this stretches it to 0..255. So 16 gives
  // 0, 126 gives 128 and 235 gives 255.
  static int GrayToRed(int luma) { return (luma - 16) * 255 / 219; }
  // Pixels, edges included, off by more than `tolerance` from the ramp above the middle and from
  // `bottomRed` below it (the rows at the seam aside).
  int WrongPixels(int bottomRed, int tolerance = 8) const {
    const Texture& t = *player->texture();
    int wrong = 0;
    for (int y = 0; y < t.height(); ++y) {
      // Skips the five rows around the middle, where compression mixes the ramp with the gray.
      if (std::abs(y - t.height() / 2) <= 2) continue;
      for (int x = 0; x < t.width(); ++x) {
        const int want = y >= t.height() / 2 ? GrayToRed(test::TopRamp(x, t.width())) : bottomRed;
        // Four bytes a pixel, with rows following each other without gaps.
        const uint8_t* p = t.rawData() + (size_t(y) * size_t(t.width()) + size_t(x)) * 4;
        // Colour may be off by the tolerance because the coding is lossy, but alpha must be
        // exactly 255.
        if (std::abs(p[0] - want) > tolerance || std::abs(p[1] - want) > tolerance || p[3] != 255) ++wrong;
      }
    }
    return wrong;
  }

  // Members are destroyed in reverse order, so the engine goes before the directory that holds its
  // videos.
  test::TempDir dir;
  Engine engine;
  VideoPlayer* player{nullptr};
};

TEST_F(VideoPlayerTest, PlaysAVideoFileIntoItsTextureUntilStopped) {
  for (const char* encoder : {"mpeg4", "libx264"}) {
    SCOPED_TRACE(encoder);
    const std::string path = MakeVideo(fmt::format("{}.mp4", encoder).c_str(), {.encoder = encoder, .frames = 30});
    player->setUrl(path);
    player->setIsLooping(true);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    const auto* texture = player->texture().get();
    StepWithDecoder();
    // The first picture appears at the first step, without waiting for a frame's duration to pass.
    ASSERT_EQ(player->framesShown(), 1);
    EXPECT_EQ(player->texture().get(), texture) << "one texture object throughout";
    EXPECT_EQ(player->width(), 96);
    EXPECT_EQ(player->height(), 160);
    EXPECT_NEAR(TopRed(), 255, 6) << "the top of the picture is at the top of the texture";
    EXPECT_NEAR(BottomRed(), GrayToRed(test::BottomGray(0)), 6);
    EXPECT_EQ(WrongPixels(GrayToRed(test::BottomGray(0))), 0);

    for (int i = 1; i < 5; ++i) {
      // Saved before the step, to prove that the new picture really reached the texture.
      const std::vector<uint8_t> before = Pixels();
      StepWithDecoder();
      EXPECT_NE(Pixels(), before) << "frame " << i;
      EXPECT_NEAR(BottomRed(), GrayToRed(test::BottomGray(i)), 6) << "frame " << i;
    }

    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    const std::vector<uint8_t> stopped = Pixels();
    const long long shown = player->framesShown();
    // Keeps the engine running after Stop: neither the pixels nor the count may move.
    for (int i = 0; i < 5; ++i) StepWithDecoder();
    EXPECT_EQ(Pixels(), stopped);
    EXPECT_EQ(player->framesShown(), shown);
  }
}

TEST_F(VideoPlayerTest, NonLoopingVideoEndsAfterItsLastFrameAndALoopingOneGoesOn) {
  const std::string path = MakeVideo("short.mp4", {.frames = 6});
  player->setUrl(path);
  player->Play();
  int frames = 0;
  // The bound of 100 ends the test with a failure, and not a hang, if the video never stops.
  while (player->isPlaying() && frames < 100) {
    StepWithDecoder();
    ++frames;
  }
  EXPECT_EQ(player->framesShown(), 6);
  // Step 1 shows picture 0 at time 0, steps 2 to 6 show pictures 1 to 5, and step 7 finds the six
  // durations over and ends the playback.
  EXPECT_EQ(frames, 7) << "the first picture's frame, then six frame durations";

  player->setIsLooping(true);
  player->Play();
  for (int i = 0; i < 20; ++i) StepWithDecoder();
  EXPECT_TRUE(player->isPlaying());
  // Exactly 20 and not 26: Play starts the count again from zero.
  EXPECT_EQ(player->framesShown(), 20);
  // The twentieth picture has index 19, and 19 % 6 is 1: the second picture of the fourth pass.
  EXPECT_NEAR(BottomRed(), GrayToRed(test::BottomGray(19 % 6)), 6) << "back at the start after each pass";
}

TEST_F(VideoPlayerTest, TextureFollowsTheSizeOfEachVideo) {
  const std::string small = MakeVideo("small.mp4", {.width = 64, .height = 48});
  const std::string tall = MakeVideo("tall.mp4", {.width = 360, .height = 640});
  const auto* texture = player->texture().get();
  // The player is given the second video while the first may still be playing. A width of 360 is
  // no multiple of 16, so decoded rows may carry padding, and a wrong row length would show up as
  // wrong pixels.
  for (auto [path, w, h] : {std::tuple{small, 64, 48}, std::tuple{tall, 360, 640}}) {
    player->setUrl(path);
    player->Play();
    StepWithDecoder();
    EXPECT_EQ(player->width(), w);
    EXPECT_EQ(player->height(), h);
    EXPECT_EQ(WrongPixels(GrayToRed(test::BottomGray(0))), 0) << w << " x " << h;
  }
  EXPECT_EQ(player->texture().get(), texture);
}

TEST_F(VideoPlayerTest, HidingThePlayerStopsIt) {
  player->setUrl(MakeVideo("clip.mp4", {}));
  // Switched off so that showing the object again can't start the video by itself; the second half
  // of the test turns it on and expects just that.
  player->setPlayOnAwake(false);
  player->Play();
  StepWithDecoder();
  player->sceneObject().SetActive(false);
  EXPECT_FALSE(player->isPlaying());
  player->sceneObject().SetActive(true);
  EXPECT_FALSE(player->isPlaying());
  player->setPlayOnAwake(true);
  player->sceneObject().SetActive(false);
  player->sceneObject().SetActive(true);
  EXPECT_TRUE(player->isPlaying()) << "plays on activation when asked to";
}

TEST_F(VideoPlayerTest, BadFilesLogTheirNameAndLeaveTheTextureBlank) {
  const std::string good = MakeVideo("good.mp4", {.frames = 20});
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<uint8_t> garbage(bytes.size());
  // The bytes are computed from the index alone, so each run tests the same garbage.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 2654435761u >> 13);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The truncated file keeps only its first third and so loses the index at its end. The sound
  // file is a proper WAV that holds no picture, whatever its name says.
  std::vector<Case> cases{
      {"truncated.mp4", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 3))},
      {"garbage.mp4", garbage},
      {"sound.mp4", test::MakeWav({})},
      {"notes.mp4", {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o'}},
      {"empty.mp4", {}},
  };
  std::vector<std::string> paths;
  for (const Case& c : cases) {
    paths.push_back(dir / c.name);
    test::WriteFile(paths.back(), c.bytes);
  }
  // Only the path is added; nothing is written there.
  paths.push_back(dir / "missing.mp4");

  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // A picture from a good video first, so we see the bad one blank it.
    player->setUrl(good);
    player->Play();
    StepWithDecoder();
    ASSERT_EQ(player->framesShown(), 1);
    // Clears what the good video logged, so the check below sees the messages of the bad file
    // alone.
    Log::ClearLines();
    player->setUrl(path);
    player->Play();
    // The file is opened off the main thread, so Play may still report playing and the failure may
    // arrive some steps later; the loop ends as soon as it does.
    for (int i = 0; i < 2000 && player->isPlaying(); ++i) StepWithDecoder();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(Log::Contains(path));
    const std::vector<uint8_t> pixels = Pixels();
    // Every byte is zero, alpha included, so nothing of the good picture is left.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), long(pixels.size())) << "blank";
  }
}

TEST_F(VideoPlayerTest, DamagedPicturesInsideAGoodFileDoNotStopTheGame) {
  const std::string good = MakeVideo("good.mp4", {.encoder = "libx264", .frames = 30});
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The mp4 muxer writes the index last: the damage lands in the coded pictures.
  for (size_t i = bytes.size() / 10; i < bytes.size() / 2; ++i) bytes[i] = uint8_t(i * 2654435761u >> 11);
  test::WriteFile(dir / "damaged.mp4", bytes);
  player->setUrl(dir / "damaged.mp4");
  player->setIsLooping(true);
  player->Play();
  for (int i = 0; i < 60 && player->isPlaying(); ++i) StepWithDecoder();
  // Both outcomes are accepted: the decoder gets past the damage and plays on, or it gives up and
  // the log names the file. What matters is that the loop is survived.
  EXPECT_TRUE(player->isPlaying() || Log::Contains(dir / "damaged.mp4"));
}

TEST_F(VideoPlayerTest, PlayWithoutAFileOrWhileHiddenIsRefused) {
  // A new player has no path set, so Play must refuse and stay stopped.
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(Log::Contains("has no file to play"));
  // This file is never written and need not be: Play refuses because the object is hidden.
  player->setUrl(dir / "x.mp4");
  player->sceneObject().SetActive(false);
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(Log::Contains("cannot play while its object is hidden"));
}

TEST_F(VideoPlayerTest, WithoutFfmpegAVideoFailsAndTheGameGoesOn) {
  // Written while the real library names are still set.
  const std::string good = MakeVideo("good.mp4", {.frames = 5});
  FfmpegLibrary::SetSonames({"libsprayshop-absent.so.0", "libsprayshop-absent.so.0", "libsprayshop-absent.so.0", "libsprayshop-absent.so.0"});
  player->setUrl(good);
  player->Play();
  for (int i = 0; i < 2000 && player->isPlaying(); ++i) StepWithDecoder();
  // Put back before the checks, because the names outlive this test and the second Play below
  // needs them.
  FfmpegLibrary::SetSonames(FfmpegLibrary::DefaultSonames());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(Log::Contains("FFmpeg could not be loaded (libsprayshop-absent.so.0"));
  EXPECT_TRUE(Log::Contains(good)) << "the video that failed is named";
  EXPECT_EQ(player->framesShown(), 0);

  // The same player with the same path: an earlier failure must not stick to it.
  player->Play();
  StepWithDecoder();
  EXPECT_EQ(player->framesShown(), 1) << "plays once FFmpeg is there";
}

TEST_F(VideoPlayerTest, DestroyingAPlayingPlayerEndsItsDecoder) {
  player->setUrl(MakeVideo("clip.mp4", {.frames = 60}));
  // Looping keeps the decoder from reaching an end, so the player is destroyed while its worker
  // still has something to do.
  player->setIsLooping(true);
  player->Play();
  StepWithDecoder();
  SceneObject::Destroy(&player->sceneObject());
  engine.Step(kFrame);
  SUCCEED();  // the worker was joined; sanitizers catch a thread left touching the player
}

// Fixed-step runs: nothing here waits on the wall clock, so only the player's own waiting can make
// each step show the picture due at it.
class DeterministicVideoTest : public VideoPlayerTest {
 protected:
  void SetUp() override {
    VideoPlayerTest::SetUp();
    Time::setDeterministic(true);
  }
  // Plays `path` from the start, one step at a time until it stops; the pixels after each step.
  std::vector<std::vector<uint8_t>> Play(const std::string& path, float step, int maxSteps = 100) {
    std::vector<std::vector<uint8_t>> pictures;
    // Ends any earlier playback first, so each run starts from the same state.
    player->Stop();
    player->setUrl(path);
    player->Play();
    while (player->isPlaying() && int(pictures.size()) < maxSteps) {
      // Steps without StepWithDecoder: if the picture due is not decoded yet, the player has to
      // wait for it inside the step.
      engine.Step(step);
      pictures.push_back(Pixels());
      bottomReds.push_back(BottomRed());
    }
    return pictures;
  }
  // One entry per step, added to by every call of Play, so clear it before a run whose steps are
  // looked up by index.
  std::vector<int> bottomReds;
};

TEST_F(DeterministicVideoTest, EachStepShowsThePictureDueAtItAndRunsRepeat) {
  const std::string path = MakeVideo("clip.mp4", {.encoder = "libx264", .frames = 12, .fps = 30});
  // Half a picture, one picture and three pictures a step: they give 25, 13 and 5 steps for the
  // 0.4 s.
  for (float step : {1.0f / 60, 1.0f / 30, 0.1f}) {
    SCOPED_TRACE(step);
    bottomReds.clear();
    const auto first = Play(path, step);
    // The last step is the one at which the 12 pictures' 0.4 s are over.
    ASSERT_EQ(int(first.size()), int(0.4f / step + 0.5f) + 1);
    // Leaves out the last step, at which the video is already over and no new picture is due.
    for (size_t k = 0; k + 1 < first.size(); ++k) {
      // Rounds down to the picture whose time has begun: at 1/60 s, step 5 is 2.5 pictures in and
      // shows picture 2; at 0.1 s, step 3 shows picture 9. The small addition keeps a product such
      // as 8.9999 from falling back to 8.
      const int due = int(float(k) * step * 30 + 1e-3f);
      EXPECT_NEAR(bottomReds[k], GrayToRed(test::BottomGray(due)), 6) << "step " << k;
    }
    // Compares the number of steps and every byte of every picture.
    EXPECT_TRUE(Play(path, step) == first) << "a second run shows the same pixels at the same steps";
  }
}

TEST_F(DeterministicVideoTest, DamagedVideosRepeatToo) {
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(MakeVideo("good.mp4", {.frames = 30}), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The mp4 muxer writes the index last: the damage lands in the coded pictures.
  for (size_t i = bytes.size() / 3; i < bytes.size() / 2; ++i) bytes[i] = uint8_t(i * 2654435761u >> 11);
  test::WriteFile(dir / "damaged.mp4", bytes);
  const auto first = Play(dir / "damaged.mp4", kFrame);
  // The video doesn't loop, so despite the damage it must have ended within the 100 steps that
  // Play allows.
  EXPECT_FALSE(player->isPlaying());
  // Pictures that fail to decode must be handled alike each time, with no dependence on how fast
  // the worker happens to run.
  for (int run = 0; run < 2; ++run) EXPECT_TRUE(Play(dir / "damaged.mp4", kFrame) == first) << "run " << run;
}

}  // namespace
}  // namespace sp
