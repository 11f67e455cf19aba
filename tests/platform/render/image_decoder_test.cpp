#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/image_decoder.h"

namespace sp {
namespace {

// A PNG of a few dozen bytes whose header claims any size: what a hostile server or file sends.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  b.insert(b.end(), {0, 0, 0, 0});     // CRC, not checked by the header read
  b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82});
  return b;
}

TEST(ImageHeader, TheClaimedSizeIsReadWithoutDecoding) {
  const auto size = ImageDecoder::ReadSize(PngClaiming(16000, 9000));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 16000);
  EXPECT_EQ(size->height, 9000);
  EXPECT_FALSE(ImageDecoder::ReadSize(std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
  EXPECT_FALSE(ImageDecoder::ReadSize({}));
}

TEST(ImageHeader, AnImageOverTheLimitIsRefusedBeforeItIsDecoded) {
  DecodedImage out;
  std::string error;
  EXPECT_FALSE(ImageDecoder::Decode(PngClaiming(16000, 16000), out, &error, 1024));
  EXPECT_EQ(error, "it claims 16000 x 16000 pixels, over the 1024 a side allowed here");
  EXPECT_TRUE(out.rgba.empty());
  EXPECT_FALSE(ImageDecoder::Decode(PngClaiming(1000, 1025), out, &error, 1024)) << "either side counts";
}

}  // namespace
}  // namespace sp
