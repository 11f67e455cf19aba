/*
 * Tests textures and what is built on them: size limits, PNG and JPEG coding, material texture
 * slots and sprites cut from a sheet. Pixels are stored with the bottom row first while PNG starts
 * at the top, so the coding tests watch the row order closely. Loaders return null and a reason
 * for unusable input and leave the log empty, whereas creating a texture of a refused size logs an
 * error itself.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <fstream>

#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/assets.h"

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
  // Cleared so that the next check needs a message from the render target and cannot pass on the
  // one from the texture.
  Log::ClearLines();
  EXPECT_EQ(RenderTexture::Create(GetParam().w, GetParam().h), nullptr);
  EXPECT_TRUE(Log::Contains("refused"));
  auto t = Texture::Create(4, 4);
  EXPECT_FALSE(t->Reinitialize(GetParam().w, GetParam().h));
  EXPECT_EQ(t->width(), 4) << "a refused resize keeps the texture as it was";
}

// Covers zero on each side, a negative side and one step past the limit. The last size has 4 *
// 2^30 = 2^32 pixels, which wraps to 0 in 32 bits, so a check on the bare product could miss it.
INSTANTIATE_TEST_SUITE_P(Sizes, RefusedSize,
                         ::testing::Values(Size{0, 0}, Size{0, 16}, Size{16, 0}, Size{-4, 4}, Size{Texture::kMaxSize + 1, 4}, Size{4, 1 << 30}));

TEST_F(TextureTest, PixelsRoundTripThroughPngWithTheBottomRowFirst) {
  auto t = Texture::Create(3, 2);
  t->SetPixel(0, 0, Color(1, 0, 0, 1));
  // An alpha of 0.5 may be rounded when stored, so the checks below compare with the source
  // texture's own pixels and not with this literal.
  t->SetPixel(2, 1, Color(0, 0, 1, 0.5f));
  const std::vector<uint8_t> png = t->EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  auto back = Texture::Decode(png, "round trip");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
  std::ofstream(dir / "t.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  auto viaFile = Texture::LoadAsset(dir / "t.png", nullptr);
  EXPECT_EQ(viaFile->GetPixel(2, 1), t->GetPixel(2, 1));
}

// A round trip through our own code would hide a mistake made the same way in both directions, so
// an independent decoder reads the file here.
TEST_F(TextureTest, EncodedPngIsReadTheSameByLibpng) {
  // Big enough to be compressed in several bands, with detail that does not compress away.
  auto t = Texture::Create(700, 300);
  // A fixed seed gives the same bytes in every run, so a failure can be repeated.
  uint32_t seed = 12345;
  for (size_t i = 0; i < t->rawSize(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    // A row has 700 * 4 = 2800 bytes, so i / 2800 is the row number. Every seventh pixel is noise
    // and the rest hold three times their row, cut to a byte: row 100 gives 300 - 256 = 44.
    // Neighbouring rows therefore differ, and swapped rows are noticed.
    t->rawData()[i] = (i / 4) % 7 == 0 ? uint8_t(seed >> 24) : uint8_t((i / 2800) * 3);
  }
  const std::vector<uint8_t> png = t->EncodeToPNG();
  // libpng's simplified API expects a zeroed structure with its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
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
  // The encoder may deliver its output in several pieces, so the callback appends each one to the
  // vector passed as its context. It captures nothing, because stb takes a plain function pointer.
  stbi_write_jpg_to_func([](void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  }, &jpeg, 16, 16, 3, rgb.data(), 95);
  auto t = Texture::Decode(jpeg, "photo.jpg");
  ASSERT_NE(t, nullptr);
  const Color c = t->GetPixel(8, 8);
  // JPEG is lossy, so a difference of 0.03 is allowed, about 7 steps of 255. It has no alpha
  // channel, and decoding must fill in full opacity.
  EXPECT_NEAR(c.r, 200 / 255.0f, 0.03f);
  EXPECT_NEAR(c.g, 40 / 255.0f, 0.03f);
  EXPECT_EQ(c.a, 1.0f);
}

// The size is stored separately because the bytes can contain zeros, at which a C string would
// end.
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
  // The same bytes are also decoded from memory. For a missing file this is a span of size 0,
  // which must be refused as well.
  EXPECT_EQ(Texture::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(GetParam().bytes ? GetParam().bytes : ""), GetParam().size), "x"),
            nullptr);
}

const char kTruncatedPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";
// One is subtracted from sizeof because it also counts the terminating zero of the literal, which
// is not part of the image.
INSTANTIATE_TEST_SUITE_P(Files, BadImageFile,
                         ::testing::Values(BadImage{"missing.png", nullptr, 0}, BadImage{"empty.png", "", 0},
                                           BadImage{"text.png", "hello, not an image", 19},
                                           BadImage{"truncated.png", kTruncatedPng, sizeof kTruncatedPng - 1}));

TEST_F(TextureTest, MainTextureAnswersToAllItsNames) {
  auto m = Material::Create();
  auto t = Texture::Create(2, 2);
  // Base_Map, _BaseMap and _MainTex all lead to one slot, so a texture set under one name is found
  // under the others. An unrelated name such as _DetailMap must stay empty.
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
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color(1, 1, 1, 1));
  auto copy = m->Clone();
  // Changing the clone must leave the original red, which shows that the two do not share their
  // color.
  copy->setColor(Color(0, 1, 0, 1));
  EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
}

TEST_F(TextureTest, SpriteDescriptionCutsARectangleWithABorder) {
  auto t = Texture::Create(8, 8);
  // The string is built with an explicit length because PNG data contains zero bytes.
  std::ofstream(dir / "sheet.png", std::ios::binary) << std::string(reinterpret_cast<const char*>(t->EncodeToPNG().data()), t->EncodeToPNG().size());
  std::ofstream(dir / "panel.json") << R"({"texture": "sheet.png", "rect": [2, 2, 4, 4], "pivot": [0, 1], "border": [1, 1, 1, 1]})";
  const std::string root = Assets::root();
  Assets::SetRoot(dir.path());
  auto s = Assets::Load<Sprite>("panel.json");
  // The root is put back before the first assertion, so a failed load cannot leave the temporary
  // folder set for later tests.
  Assets::SetRoot(root);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rect(), (Rect{2, 2, 4, 4}));
  EXPECT_EQ(s->pivot(), Vector2(0, 1));
  EXPECT_EQ(s->border(), Vector4(1));
  // The sprite refers to the whole 8 by 8 sheet; only its rect marks the 4 by 4 part.
  EXPECT_EQ(s->texture()->width(), 8);
}

}  // namespace
}  // namespace sp
