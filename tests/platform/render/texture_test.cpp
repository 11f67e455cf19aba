/*
 * Exercises textures from creation to file and back: size limits, PNG and JPEG coding, asset files
 * and background decoding, along with the materials and sprites that refer to them. PNG output is
 * read back both by the engine's own decoder and by libpng, so that a mistake made alike in
 * encoder and decoder cannot hide. Two ways of failing are kept apart: loading a bad file returns
 * null and hands the reason to the caller without logging, while a refused size or a failed
 * background decode writes to the log.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <fstream>
#include <future>

#include "common/log_capture.h"
#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/assets.h"
#include "platform/storage/files.h"
#include "common/png_claiming.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace sp {
namespace {

class TextureTest : public test::QuietLogTest {
 protected:
  test::TempDir dir;
};

struct Size {
  int w, h;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class RefusedSize : public TextureTest, public ::testing::WithParamInterface<Size> {};

TEST_P(RefusedSize, IsRefusedWithAnErrorInsteadOfAnAbort) {
  EXPECT_EQ(Texture::Create(GetParam().w, GetParam().h), nullptr);
  EXPECT_TRUE(Log::Contains("refused"));
  // Cleared so that the next "refused" has to come from RenderTexture and not from the line just
  // logged.
  Log::ClearLines();
  EXPECT_EQ(RenderTexture::Create(GetParam().w, GetParam().h), nullptr);
  EXPECT_TRUE(Log::Contains("refused"));
  auto t = Texture::Create(4, 4);
  EXPECT_FALSE(t->Reinitialize(GetParam().w, GetParam().h));
  EXPECT_EQ(t->width(), 4) << "a refused resize keeps the texture as it was";
}

// The sizes cover zero, negative and too large. The last one would need 4 * 2^30 * 4 = 2^34 bytes,
// which wraps to 0 in 32-bit arithmetic, so each side has to be checked by itself and not just the
// product.
INSTANTIATE_TEST_SUITE_P(Sizes, RefusedSize,
                         ::testing::Values(Size{0, 0}, Size{0, 16}, Size{16, 0}, Size{-4, 4}, Size{Texture::kMaxSize + 1, 4}, Size{4, 1 << 30}));

TEST_F(TextureTest, PixelsRoundTripThroughPngWithTheBottomRowFirst) {
  auto t = Texture::Create(3, 2);
  t->SetPixel(0, 0, Color(1, 0, 0, 1));
  // The half alpha on a full blue would expose an alpha channel that was dropped or multiplied
  // into the colour.
  t->SetPixel(2, 1, Color(0, 0, 1, 0.5f));
  const std::vector<uint8_t> png = t->EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  auto back = Texture::Decode(png, "round trip");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  // An encoder and a decoder that both forgot to flip the rows would still agree here; the
  // comparison with libpng below would catch that.
  EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
  std::ofstream(dir / "t.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  auto viaFile = Texture::LoadAsset(dir / "t.png", nullptr);
  EXPECT_EQ(viaFile->GetPixel(2, 1), t->GetPixel(2, 1));
}

TEST_F(TextureTest, EncodedPngIsReadTheSameByLibpng) {
  // Big enough to be compressed in several bands, with detail that does not compress away.
  auto t = Texture::Create(700, 300);
  // A fixed seed gives the same image on every run, and unsigned arithmetic wraps without
  // undefined behaviour.
  uint32_t seed = 12345;
  for (size_t i = 0; i < t->rawSize(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    // A row is 700 * 4 = 2800 bytes. Every seventh pixel gets noise; the others hold three times
    // their row number cut to 8 bits, so row 100 gives 300 - 256 = 44. Neighbouring rows thus
    // differ, and a shifted or flipped row is noticed.
    t->rawData()[i] = (i / 4) % 7 == 0 ? uint8_t(seed >> 24) : uint8_t((i / 2800) * 3);
  }
  const std::vector<uint8_t> png = t->EncodeToPNG();
  png_image image{};
  // libpng rejects the struct unless the version is set and the other fields start at zero.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  // Set between the two calls: the first one fills in the file's own format, and both
  // PNG_IMAGE_SIZE and the second call go by the format chosen here.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rows(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr)) << image.message;
  ASSERT_EQ(image.width, 700u);
  ASSERT_EQ(image.height, 300u);
  // libpng hands the top row first: our last row.
  for (int y = 0; y < 300; ++y)
    ASSERT_EQ(std::memcmp(rows.data() + size_t(y) * 2800, t->rawData() + size_t(299 - y) * 2800, 2800), 0) << "row " << y;
}

TEST_F(TextureTest, DecodesJpegToo) {
  std::vector<uint8_t> rgb(16 * 16 * 3, 0);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200, rgb[i + 1] = 40, rgb[i + 2] = 90;
  std::vector<uint8_t> jpeg;
  // stb may deliver the file in several pieces, so each one is appended. It takes a plain function
  // pointer, so the lambda captures nothing and reaches the vector through `ctx`.
  stbi_write_jpg_to_func([](void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  }, &jpeg, 16, 16, 3, rgb.data(), 95);
  auto t = Texture::Decode(jpeg, "photo.jpg");
  ASSERT_NE(t, nullptr);
  const Color c = t->GetPixel(8, 8);
  // JPEG is lossy, so each colour may be off by 0.03, about 7 steps of 255. Alpha is compared
  // exactly, because JPEG stores none and the decoder fills in opaque.
  EXPECT_NEAR(c.r, 200 / 255.0f, 0.03f);
  EXPECT_NEAR(c.g, 40 / 255.0f, 0.03f);
  EXPECT_EQ(c.a, 1.0f);
}

// The size travels with the bytes because they may contain zeros, where strlen would stop early.
struct BadImage {
  const char* name;
  const char* bytes;  // nullptr: the file is missing
  size_t size;
};

void PrintTo(const BadImage& b, std::ostream* os) { *os << b.name; }

class BadImageFile : public TextureTest, public ::testing::WithParamInterface<BadImage> {};

TEST_P(BadImageFile, GivesNothingAndAReason) {
  const std::string path = dir / GetParam().name;
  if (GetParam().bytes) std::ofstream(path, std::ios::binary).write(GetParam().bytes, std::streamsize(GetParam().size));
  std::string why;
  EXPECT_EQ(Texture::LoadAsset(path, &why), nullptr);
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(Log::Lines().empty()) << "the caller reports it, once";
  // The same bytes go straight to the decoder. The missing file becomes an empty span, with ""
  // standing in so that the pointer is not null.
  EXPECT_EQ(Texture::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(GetParam().bytes ? GetParam().bytes : ""), GetParam().size), "x"),
            nullptr);
}

// Breaks off right after the start of the header, so it looks like a PNG but holds no pixels. It
// is an array, not a pointer, so that sizeof below gives its length, less one for the closing
// zero.
const char kTruncatedPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";
INSTANTIATE_TEST_SUITE_P(Files, BadImageFile,
                         ::testing::Values(BadImage{"missing.png", nullptr, 0}, BadImage{"empty.png", "", 0},
                                           BadImage{"text.png", "hello, not an image", 19},
                                           BadImage{"truncated.png", kTruncatedPng, sizeof kTruncatedPng - 1}));

TEST_F(TextureTest, MainTextureAnswersToAllItsNames) {
  auto m = Material::Create();
  auto t = Texture::Create(2, 2);
  // Set under one spelling and read back under two others: all of them reach the slot behind
  // mainTexture(), while "_DetailMap" is a different one.
  m->SetTexture("Base_Map", t);
  EXPECT_EQ(m->mainTexture(), t);
  EXPECT_EQ(m->GetTexture("_BaseMap"), t);
  EXPECT_EQ(m->GetTexture("_MainTex"), t);
  EXPECT_EQ(m->GetTexture("_DetailMap"), nullptr);
  m->SetTexture("_BaseMap", nullptr);
  EXPECT_EQ(m->mainTexture(), nullptr) << "none clears it";
  m->SetColor("_BaseColor", Color(1, 0, 0, 1));
  EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(m->GetColor("_Color"), Color(1, 0, 0, 1));
  // A colour that was never set reads as white, which also shows that setting the base colour did
  // not spill over.
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color(1, 1, 1, 1));
  auto copy = m->Clone();
  copy->setColor(Color(0, 1, 0, 1));
  EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
}

TEST_F(TextureTest, SpriteDescriptionCutsARectangleWithABorder) {
  auto t = Texture::Create(8, 8);
  // The encoded vectors live until the end of the statement, so the pointer stays valid while the
  // string copies from it. The stream is a temporary too, so the file is flushed and closed before
  // the sprite is loaded.
  std::ofstream(dir / "sheet.png", std::ios::binary) << std::string(reinterpret_cast<const char*>(t->EncodeToPNG().data()), t->EncodeToPNG().size());
  std::ofstream(dir / "panel.json") << R"({"texture": "sheet.png", "rect": [2, 2, 4, 4], "pivot": [0, 1], "border": [1, 1, 1, 1]})";
  const std::string root = Assets::root();
  Assets::SetRoot(dir.path());
  auto s = Assets::Load<Sprite>("panel.json");
  // Restored before the first ASSERT, which would return at once on failure and leave the shared
  // root pointing at this test's folder.
  Assets::SetRoot(root);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rect(), (Rect{2, 2, 4, 4}));
  EXPECT_EQ(s->pivot(), Vector2(0, 1));
  EXPECT_EQ(s->border(), Vector4(1));
  // The sprite refers to the whole 8 pixel sheet; its 4 x 4 rectangle does not cut out a smaller
  // texture.
  EXPECT_EQ(s->texture()->width(), 8);
}


std::vector<uint8_t> SolidPng(int w, int h, Color c) {
  auto t = Texture::Create(w, h);
  t->Fill(c);
  return t->EncodeToPNG();
}

TEST_F(TextureTest, AssetImagesOverTheSideLimitAreRefusedByTheirHeader) {
  // The limit itself is allowed: 4096 x 1 loads, while 4097 is refused as a width and as a height.
  // Strips one pixel thick keep the real images down to about 16 KB of pixels.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* why;  // nullptr: loads
  } cases[] = {
      {"wide.png", SolidPng(Texture::kAssetMaxSide + 1, 1, {1, 0, 0, 1}), "it claims 4097 x 1 pixels, over the 4096 a side allowed here"},
      {"tall.png", SolidPng(1, Texture::kAssetMaxSide + 1, {1, 0, 0, 1}), "it claims 1 x 4097 pixels, over the 4096 a side allowed here"},
      {"huge.png", test::PngClaiming(16000, 16000), "it claims 16000 x 16000 pixels, over the 4096 a side allowed here"},
      {"edge.png", SolidPng(Texture::kAssetMaxSide, 1, {1, 0, 0, 1}), nullptr},
  };
  for (const auto& c : cases) {
    const std::string path = dir / c.name;
    ASSERT_TRUE(Files::WriteBytes(path, c.bytes));
    std::string why;
    auto t = Texture::LoadAsset(path, &why);
    EXPECT_EQ(t == nullptr, c.why != nullptr) << c.name;
    if (c.why) {
      EXPECT_EQ(why, c.why) << c.name;
    }
    // Bytes already in memory fall under the same limit as files.
    EXPECT_EQ(Texture::Decode(c.bytes, c.name) == nullptr, c.why != nullptr) << c.name;
  }
}

TEST_F(TextureTest, ABackgroundDecodeHasItsSizeAtOnceAndItsPixelsWhenRead) {
  const std::vector<uint8_t> png = SolidPng(8, 4, {0, 1, 0, 1});
  std::promise<void> release;
  // A shared future can be copied into the reader, which a plain std::future cannot. The reader
  // stays blocked until the promise is set, so the size check below is reached only if the call
  // returns without waiting for it.
  std::shared_future<void> gate = release.get_future().share();
  auto t = Texture::DecodeInBackground(
      8, 4,
      [png, gate](std::string*) {
        gate.wait();  // the bytes are not even read yet when the texture is handed out
        return std::optional(png);
      },
      "look.png");
  EXPECT_TRUE(t && t->width() == 8 && t->height() == 4);
  // The check above is an EXPECT and not an ASSERT, so this line is reached even when it fails and
  // the blocked reader is let go.
  release.set_value();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetPixel(7, 3), Color(0, 1, 0, 1)) << "a CPU read waits for the pixels";
  EXPECT_EQ(t->Copy()->GetPixel(0, 0), Color(0, 1, 0, 1));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(TextureTest, ABackgroundDecodeThatFailsLeavesATransparentTextureAndSaysWhy) {
  // The reader can return nothing, an image of another size, or one that claims too much. The 4 x
  // 8 image is within the limit of 8 on both sides, so only the exact comparison with 8 x 4
  // refuses it.
  const struct {
    Texture::ReadBytes read;
    const char* why;
  } cases[] = {
      {[](std::string* error) -> std::optional<std::vector<uint8_t>> {
         *error = "it vanished";
         return std::nullopt;
       },
       "it vanished"},
      {[](std::string*) { return std::optional(SolidPng(4, 8, {1, 1, 1, 1})); }, "it is 4 x 8 pixels, not the 8 x 4 expected"},
      {[](std::string*) { return std::optional(test::PngClaiming(16000, 16000)); }, "over the 8 a side allowed here"},
  };
  for (const auto& c : cases) {
    Log::ClearLines();
    auto t = Texture::DecodeInBackground(8, 4, c.read, "look.png");
    ASSERT_NE(t, nullptr);
    // This read comes before the log check because it waits for the background work to end;
    // width() is known from the start and would not wait.
    EXPECT_EQ(t->GetPixel(2, 2), Color(0, 0, 0, 0)) << c.why;
    EXPECT_EQ(t->width(), 8);
    EXPECT_TRUE(test::Logged({"look.png", c.why, "transparent"})) << c.why;
  }
}

}  // namespace
}  // namespace sp
