#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/audio/test_wav.h"
#include "platform/core/log.h"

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

// Files as sox writes them: 8-bit unsigned, 24- and 32-bit (in the extensible header), float,
// IMA and MS ADPCM, u-law and A-law, and more channels than stereo.
struct ToolFile {
  const char* what;
  const char* encoding;  // sox options
  int rate;
  int channels;          // in the file
  double tolerance;      // seconds: ADPCM pads its last block
};

void PrintTo(const ToolFile& c, std::ostream* os) { *os << c.what; }

class ToolWav : public AudioClipLoad, public ::testing::WithParamInterface<ToolFile> {};

TEST_P(ToolWav, DecodesToTheRightLengthAndSound) {
  const ToolFile c = GetParam();
  ASSERT_EQ(std::system("sox --version >/dev/null 2>&1"), 0) << "these files are made with sox (in packages.txt)";
  const std::string path = dir / "tone.wav";
  const std::string command = fmt::format("sox -n -r {} -c {} {} {} synth 0.5 sine 440 vol 0.5", c.rate, c.channels, c.encoding, path);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string why;
  auto clip = AudioClip::LoadAsset(path, &why);
  ASSERT_NE(clip, nullptr) << why;
  EXPECT_EQ(clip->frequency(), c.rate);
  EXPECT_EQ(clip->channels(), std::min(c.channels, 2)) << "more channels are mixed down to stereo";
  EXPECT_NEAR(clip->length(), 0.5, c.tolerance);
  // A sine at half of full scale: neither silence nor noise at full scale.
  int peak = 0;
  for (int16_t v : clip->samples()) peak = std::max(peak, std::abs(int(v)));
  EXPECT_GT(peak, 12000);
  EXPECT_LT(peak, 21000);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ToolWav,
    ::testing::Values(ToolFile{"u8", "-e unsigned-integer -b 8", 22050, 1, 1e-3}, ToolFile{"s24", "-e signed-integer -b 24", 44100, 2, 1e-3},
                      ToolFile{"s32", "-e signed-integer -b 32", 48000, 1, 1e-3}, ToolFile{"f32", "-e floating-point -b 32", 44100, 2, 1e-3},
ToolFile{"ima_adpcm", "-e ima-adpcm", 22050, 1, 0.05},
                      ToolFile{"ms_adpcm", "-e ms-adpcm", 22050, 2, 0.05}, ToolFile{"ulaw", "-e u-law", 8000, 1, 1e-3},
                      ToolFile{"alaw", "-e a-law", 8000, 1, 1e-3}, ToolFile{"surround", "-e signed-integer -b 16", 48000, 6, 1e-3}),
    [](const ::testing::TestParamInfo<ToolFile>& info) { return std::string(info.param.what); });

TEST_F(AudioClipLoad, BadFilesGiveNothingAndAReason) {
  std::vector<uint8_t> good = test::MakeWav({});
  std::vector<uint8_t> mp3 = good;
  mp3[20] = 0x55;  // MPEG layer 3 inside a WAV: a format we cannot decode
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases{
      {"truncated_data.wav", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
      {"truncated_header.wav", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"mp3.wav", mp3},
      {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
      {"empty.wav", {}},
  };
  for (const Case& c : cases) {
    const std::string path = dir / c.name;
    test::WriteFile(path, c.bytes);
    std::string why;
    EXPECT_EQ(AudioClip::LoadAsset(path, &why), nullptr) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
  std::string why;
  EXPECT_EQ(AudioClip::LoadAsset(dir / "nowhere.wav", &why), nullptr);
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;
  EXPECT_TRUE(Log::Lines().empty()) << "the caller reports it, once";
}

}  // namespace
}  // namespace sp
