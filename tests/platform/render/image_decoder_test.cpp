/*
 * Checks that the decoder learns a picture's size from its header alone, and that the side limit
 * is applied to that claimed size before any pixels are produced.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/image_decoder.h"
#include "common/png_claiming.h"

namespace sp {
namespace {


TEST(ImageHeader, TheClaimedSizeIsReadWithoutDecoding) {
  const auto size = ImageDecoder::ReadSize(test::PngClaiming(16000, 9000));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 16000);
  EXPECT_EQ(size->height, 9000);
  EXPECT_FALSE(ImageDecoder::ReadSize(std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
  EXPECT_FALSE(ImageDecoder::ReadSize({}));
}

TEST(ImageHeader, AnImageOverTheLimitIsRefusedBeforeItIsDecoded) {
  DecodedImage out;
  std::string error;
  EXPECT_FALSE(ImageDecoder::Decode(test::PngClaiming(16000, 16000), out, &error, 1024));
  EXPECT_EQ(error, "it claims 16000 x 16000 pixels, over the 1024 a side allowed here");
  EXPECT_TRUE(out.rgba.empty());
  // Only the height, 1025, is over the limit of 1024; the width of 1000 passes, so a check of the
  // width alone would miss it.
  EXPECT_FALSE(ImageDecoder::Decode(test::PngClaiming(1000, 1025), out, &error, 1024)) << "either side counts";
}

}  // namespace
}  // namespace sp
