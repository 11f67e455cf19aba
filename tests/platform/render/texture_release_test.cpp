// Image textures keep only their encoded bytes once on the GPU; any CPU access must still see the image.
#include <gtest/gtest.h>

#include "common/gltf_test_model.h"
#include "common/render_fixture.h"
#include "common/temp_dir.h"
#include "platform/core/memory_stats.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"

namespace sp {
namespace {

using test::Near;

// Indexed as x + 2 * y with y counted from the bottom, so entry 2 is pixel (0, 1), the top left.
// The four colours all differ, so a flipped or swapped axis shows up.
const Color kCorners[4] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(1, 1, 0, 1), Color(1, 1, 1, 1)};

// A 2 x 2 image, decoded from PNG bytes as an asset is: bottom-left, bottom-right, top-left, top-right.
std::shared_ptr<Texture> DecodedCorners() {
  auto source = Texture::Create(2, 2);
  for (int i = 0; i < 4; ++i) source->SetPixel(i % 2, i / 2, kCorners[i]);
  // The trip through PNG gives the texture encoded bytes to fall back on, which one filled with
  // SetPixel lacks.
  auto t = Texture::Decode(source->EncodeToPNG(), "corners");
  t->setFilterMode(FilterMode::Point);
  return t;
}

// Show builds the camera and the quad on its first call and reuses them, so later calls change
// only the texture. Both pointers refer to objects in the engine's scene and are not owned here; a
// test that replaces the engine must reset them.
class ReleasedPixels : public test::RenderFixture {
 protected:
  // Shows `tex` on a quad filling the middle of the screen and draws a frame.
  void Show(std::shared_ptr<Texture> tex) {
    if (!camera) camera = MakeCamera({0, 0, -2}, {0, 0, 0});
    if (!quad) {
      SceneObject* o = SceneObject::Create("Quad");
      quad = o->AddComponent<MeshRenderer>();
      quad->setMesh(Mesh::CreateQuad(1, 1));
      quad->setSharedMaterial(Material::Create(Shading::Unlit));
    }
    quad->sharedMaterial()->SetTexture("_MainTex", std::move(tex));
    // The texture is uploaded while this frame is drawn, and one made from image bytes gives up
    // its pixels then.
    Step();
  }
  // Screen y grows upwards, so 420 is the lower row and 540 the upper. Each point falls in one
  // quarter of the quad, which point filtering paints in a single flat colour.
  void ExpectCornersOnScreen(const char* when) {
    EXPECT_TRUE(Near(ScreenPixel(200, 420), kCorners[0])) << when << ": lower left";
    EXPECT_TRUE(Near(ScreenPixel(340, 420), kCorners[1])) << when << ": lower right";
    EXPECT_TRUE(Near(ScreenPixel(200, 540), kCorners[2])) << when << ": upper left";
    EXPECT_TRUE(Near(ScreenPixel(340, 540), kCorners[3])) << when << ": upper right";
  }
  static void ExpectCornerPixels(const Texture& t) {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(t.GetPixel(i % 2, i / 2), kCorners[i])) << "pixel " << i;
  }
  Camera* camera{nullptr};
  MeshRenderer* quad{nullptr};
};

TEST_F(ReleasedPixels, ADrawnImageReadsItsPixelsBackAndKeepsThemFromThen) {
  auto tex = DecodedCorners();
  EXPECT_FALSE(tex->pixelsReleased()) << "nothing is freed before the GPU has its copy";
  Show(tex);
  ASSERT_TRUE(tex->pixelsReleased());
  ExpectCornersOnScreen("drawn");
  // This read brings the pixels back by decoding the kept bytes, and it does so through a const
  // reference, so even a plain GetPixel changes what pixelsReleased() says.
  ExpectCornerPixels(*tex);
  EXPECT_FALSE(tex->pixelsReleased());
  Show(tex);
  EXPECT_FALSE(tex->pixelsReleased()) << "pixels read once stay, so a painter's reads cost one decode";
}

// A large image, so its pixels stand out of the heap's noise.
std::shared_ptr<Texture> DecodedLarge() {
  auto source = Texture::Create(1024, 1024);
  source->Fill(Color(0.2f, 0.6f, 0.9f, 1));
  return Texture::Decode(source->EncodeToPNG(), "large");
}

TEST_F(ReleasedPixels, ReleasedPixelsGoBackToTheHeap) {
  auto kept = Texture::Create(1024, 1024);
  kept->Fill(Color(0.2f, 0.6f, 0.9f, 1));
  auto released = DecodedLarge();
  // Both uploads hand the driver a copy; only the released texture gives its own 4 MB back.
  auto growth = [&](std::shared_ptr<Texture> t) {
    // Signed, because the count can fall: an unsigned difference would wrap round when a texture
    // frees its pixels.
    const int64_t before = int64_t(MemoryStats::allocatedBytes());
    Show(std::move(t));
    return int64_t(MemoryStats::allocatedBytes()) - before;
  };
  Show(Texture::Create(1, 1));  // the quad, camera and shaders first
  const int64_t keptGrowth = growth(kept);
  const int64_t releasedGrowth = growth(released);
  ASSERT_TRUE(released->pixelsReleased());
  // Both textures exist before measuring starts, so the kept one grows by the upload's cost alone
  // and the released one by that cost less its 1024 * 1024 * 4 bytes = 4 MB. Asking for more than
  // 3 MB leaves 1 MB for other heap changes.
  EXPECT_GT(keptGrowth - releasedGrowth, int64_t(3) << 20) << "kept +" << keptGrowth << " bytes, released +" << releasedGrowth;
}

TEST_F(ReleasedPixels, TexturesWithoutImageBytesKeepTheirPixels) {
  auto made = Texture::Create(2, 2);
  for (int i = 0; i < 4; ++i) made->SetPixel(i % 2, i / 2, kCorners[i]);
  made->setFilterMode(FilterMode::Point);
  Show(made);
  // There are no encoded bytes to decode again, so releasing these pixels would lose the image.
  EXPECT_FALSE(made->pixelsReleased());
  ExpectCornersOnScreen("a made texture");
}

TEST_F(ReleasedPixels, ACopyOfAReleasedImageHasItsPixelsAndLeavesTheOriginalReleased) {
  auto tex = DecodedCorners();
  Show(tex);
  ASSERT_TRUE(tex->pixelsReleased());
  auto copy = tex->Copy();
  ExpectCornerPixels(*copy);
  // Copy() obtains the pixels for the copy alone; unlike GetPixel, it does not restore them in the
  // original.
  EXPECT_TRUE(tex->pixelsReleased());
  copy->SetPixel(0, 0, Color(0, 0, 1, 1));
  copy->Apply();
  Show(copy);
  EXPECT_TRUE(Near(ScreenPixel(200, 420), Color(0, 0, 1, 1))) << "the painted copy";
  EXPECT_TRUE(Near(ScreenPixel(340, 540), kCorners[3])) << "the rest of the copy";
  Show(tex);
  ExpectCornersOnScreen("the original after its copy was painted");
}

TEST_F(ReleasedPixels, PaintingAReleasedImageUploadsOnlyTheChangeOverTheImage) {
  auto tex = DecodedCorners();
  Show(tex);
  ASSERT_TRUE(tex->pixelsReleased());
  tex->SetPixel(1, 1, Color(0, 0, 0, 1));
  // The rectangle covers the single pixel at (1, 1). The rest of the image has to survive on the
  // GPU, which the check at the lower left confirms.
  tex->ApplyRect(1, 1, 1, 1);
  Show(tex);
  EXPECT_TRUE(Near(ScreenPixel(340, 540), Color(0, 0, 0, 1))) << "the painted pixel";
  EXPECT_TRUE(Near(ScreenPixel(200, 420), kCorners[0])) << "the image around it";
}

TEST_F(ReleasedPixels, ANewGlContextGetsTheImageAgain) {
  auto tex = DecodedCorners();
  Show(tex);
  ASSERT_TRUE(tex->pixelsReleased());
  // A lost context (an app sent to the background on a phone) is a new renderer here.
  quad = nullptr;
  // Left set, these would point into the destroyed scene, and Show would use them instead of
  // building new ones.
  camera = nullptr;
  engine.reset();
  // Called by hand to set up the fixture again after the engine is gone; `tex` survives because
  // the test itself holds it.
  SetUp();
  Show(tex);
  ExpectCornersOnScreen("in the new context");
  EXPECT_TRUE(tex->pixelsReleased()) << "the upload decoded for itself and kept nothing";
}

TEST_F(ReleasedPixels, ModelTexturesAreReleasedOnceDrawnAndReadBackRight) {
  test::TempDir dir;
  test::WriteTestGltf(dir / "quad.gltf");
  std::string error;
  auto model = Model::LoadAsset(dir / "quad.gltf", &error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->textures().size(), 1u);
  const auto& tex = model->textures()[0];
  MakeCamera({0, 1, 4}, {0, 1, 0}, Color(0, 0, 0, 1));
  model->Instantiate(nullptr, "Quad");
  Step();
  // This has to be checked before the reads below, since the first GetPixel restores the pixels.
  EXPECT_TRUE(tex->pixelsReleased());
  EXPECT_TRUE(Near(tex->GetPixel(0, 0), Color(0, 1, 0, 1))) << "bottom row green";
  EXPECT_TRUE(Near(tex->GetPixel(1, 1), Color(1, 0, 0, 1))) << "top row red";
}

}  // namespace
}  // namespace sp
