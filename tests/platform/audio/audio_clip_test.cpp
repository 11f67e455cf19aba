#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/quiet_log_test.h"
#include "platform/audio/test_wav.h"
#include "platform/core/log.h"
#include "platform/storage/temp_dir.h"

namespace sp {
namespace {

class AudioClipLoad : public test::QuietLogTest {
 protected:
  test::TempDir dir;
};

TEST_F(AudioClipLoad, ReadsPcmAtItsOwnRateAndLayout) {
  struct Case {
    int rate;
    int channels;
    double seconds;
  };
  for (Case c : {Case{22050, 1, 0.25}, Case{44100, 2, 0.5}, Case{48000, 1, 1.0}, Case{8000, 2, 0.125}}) {
    const std::string path = dir / "tone.wav";
    test::WriteFile(path, test::MakeWav({.rate = c.rate, .channels = c.channels, .seconds = c.seconds}));
    std::string error;
    auto clip = AudioClip::LoadAsset(path, &error);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(error, "") << c.rate << " Hz";
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4) << c.rate << " Hz";
    EXPECT_EQ(clip->name(), "tone");
    // The tone peaks near half of full scale: samples were read in the right byte order.
    int16_t peak = 0;
    for (int16_t s : clip->samples()) peak = std::max(peak, s);
    EXPECT_NEAR(peak, 16383, 200);
  }
}

TEST_F(AudioClipLoad, SkipsUnknownChunksBeforeTheData) {
  std::vector<uint8_t> wav = test::MakeWav({.rate = 16000, .seconds = 0.5});
  // A "LIST" chunk of odd size (padded) between fmt and data, as editors write them.
  std::vector<uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  wav.insert(wav.begin() + 36, list.begin(), list.end());
  test::WriteFile(dir / "tagged.wav", wav);
  std::string error;
  auto clip = AudioClip::LoadAsset(dir / "tagged.wav", &error);
  EXPECT_EQ(error, "");
  EXPECT_NEAR(clip->length(), 0.5, 1e-4);
}

TEST_F(AudioClipLoad, BadFilesGiveASilentClipAndAnErrorNamingTheFile) {
  std::vector<uint8_t> good = test::MakeWav({});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases{
      {"truncated_data.wav", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), "truncated"},
      {"truncated_header.wav", std::vector<uint8_t>(good.begin(), good.begin() + 30), "truncated"},
      {"float.wav", test::MakeWav({.bits = 32, .format = 3}), "not PCM"},
      {"eight_bit.wav", test::MakeWav({.bits = 8}), "8-bit"},
      {"surround.wav", test::MakeWav({.channels = 6}), "6 channels"},
      {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE file"},
      {"empty.wav", {}, "not a RIFF/WAVE file"},
  };
  for (const Case& c : cases) {
    Log::ClearLines();
    const std::string path = dir / c.name;
    test::WriteFile(path, c.bytes);
    std::string error;
    auto clip = AudioClip::LoadAsset(path, &error);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_EQ(clip->length(), 0.0f) << c.name;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(Log::Contains(path)) << c.name;
  }
}

TEST_F(AudioClipLoad, MissingFileIsNamedInTheError) {
  const std::string path = dir / "nowhere.wav";
  std::string error;
  auto clip = AudioClip::LoadAsset(path, &error);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->length(), 0.0f);
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_TRUE(Log::Contains(path));
}

}  // namespace
}  // namespace sp
