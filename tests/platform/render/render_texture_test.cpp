/*
 * Tests drawing into textures instead of the screen, and reading the result back. A camera or a
 * blit fills a render target, the target is made active, and ReadPixels copies from it into a
 * texture whose pixels can be compared. The active target is static state, so code that changes it
 * has to put it back. Temporary targets come from a pool and are handed out again after release.
 */
#include <gtest/gtest.h>

#include "common/render_fixture.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh_renderer.h"

namespace sp {
namespace {

using test::Near;
using RenderTarget = test::RenderFixture;

// The picture a camera renders once into a fresh temporary target, read back into a new texture,
// restoring the active target: what a level's photo and the texture copies do.
std::shared_ptr<Texture> Capture(Camera& camera, int w, int h) {
  // Two settings are needed: the camera draws into its target texture, while ReadPixels reads from
  // the active target. Both are undone before the target is released, because after that the pool
  // may give it to someone else.
  auto previous = RenderTexture::active();
  auto rt = RenderTexture::GetTemporary(w, h, 32);
  RenderTexture::setActive(rt);
  camera.setTargetTexture(rt);
  camera.Render();
  auto tex = Texture::Create(rt->width(), rt->height());
  tex->ReadPixels(Rect{0, 0, float(rt->width()), float(rt->height())}, 0, 0);
  tex->Apply();
  RenderTexture::setActive(previous);
  camera.setTargetTexture(nullptr);
  RenderTexture::ReleaseTemporary(rt);
  return tex;
}

TEST_F(RenderTarget, CameraRendersOnceIntoATargetOfItsSizeAndTheActiveTargetComesBack) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 1, 0, 1));
  auto before = RenderTexture::Create(16, 16);
  // A small target is made active first so that the test can tell restoring the old one from
  // merely clearing it.
  RenderTexture::setActive(before);
  auto photo = Capture(*cam, 573, 614);
  EXPECT_EQ(RenderTexture::active(), before);
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width(), 573);
  EXPECT_EQ(photo->height(), 614);
  EXPECT_TRUE(Near(photo->GetPixel(286, 307), Color(0, 1, 0, 1)));
  // The last valid pixel is (573 - 1, 614 - 1), so this shows that the picture fills the target up
  // to its far corner.
  EXPECT_TRUE(Near(photo->GetPixel(572, 613), Color(0, 1, 0, 1)));
  EXPECT_EQ(cam->targetTexture(), nullptr);
  // Cleared so that the 16 by 16 target does not stay active for the next test.
  RenderTexture::setActive(nullptr);
}

TEST_F(RenderTarget, BlitThenReadBackCopiesATextureExactly) {
  auto src = Texture::Create(512, 512);
  src->Fill(Color(0.2f, 0.4f, 0.6f, 1));
  // Different colors in opposite corners reveal a flip: turned upside down, the red pixel would
  // end up at (0, 511).
  src->SetPixel(0, 0, Color(1, 0, 0, 1));
  src->SetPixel(511, 511, Color(0, 0, 1, 1));
  // Point filtering copies texels without mixing neighbours, which the exact comparison of the
  // single corner pixels relies on.
  src->setFilterMode(FilterMode::Point);
  src->Apply();
  auto rt = RenderTexture::GetTemporary(512, 512, 32);
  Graphics::Blit(src, rt);
  auto previous = RenderTexture::active();
  RenderTexture::setActive(rt);
  auto copy = Texture::Create(512, 512);
  ASSERT_TRUE(copy->ReadPixels(Rect{0, 0, 512, 512}, 0, 0));
  RenderTexture::setActive(previous);
  RenderTexture::ReleaseTemporary(rt);
  EXPECT_EQ(copy->GetPixel(0, 0), Color(1, 0, 0, 1)) << "bottom-left stays bottom-left";
  EXPECT_EQ(copy->GetPixel(511, 511), Color(0, 0, 1, 1));
  EXPECT_TRUE(Near(copy->GetPixel(200, 300), Color(0.2f, 0.4f, 0.6f, 1), 0.01f));
}

TEST_F(RenderTarget, ApplyRectUploadsOnlyThatRectangle) {
  auto tex = Texture::Create(64, 64);
  tex->Fill(Color(0, 0, 0, 1));
  tex->setFilterMode(FilterMode::Point);
  tex->Apply();
  auto rt = RenderTexture::Create(64, 64, 0);
  Graphics::Blit(tex, rt);  // the GPU copy now exists
  tex->SetPixel(5, 5, Color(1, 1, 1, 1));
  tex->SetPixel(40, 40, Color(1, 1, 1, 1));
  // Both pixels are white in the CPU copy, but the rectangle covers only 0 to 9 on each axis: (5,
  // 5) is uploaded and (40, 40) is not.
  tex->ApplyRect(0, 0, 10, 10);
  Graphics::Blit(tex, rt);
  RenderTexture::setActive(rt);
  auto read = Texture::Create(64, 64);
  read->ReadPixels(Rect{0, 0, 64, 64}, 0, 0);
  RenderTexture::setActive(nullptr);
  EXPECT_EQ(read->GetPixel(5, 5), Color(1, 1, 1, 1));
  EXPECT_EQ(read->GetPixel(40, 40), Color(0, 0, 0, 1)) << "outside the applied rectangle the GPU copy is unchanged";
}

TEST_F(RenderTarget, TemporaryTargetsAreReusedOnlyOnceReleased) {
  auto a = RenderTexture::GetTemporary(128, 64, 0);
  // The first target is still held, so an equal request must get another one.
  auto b = RenderTexture::GetTemporary(128, 64, 0);
  EXPECT_NE(a, b);
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::GetTemporary(128, 64, 0), a);
  EXPECT_NE(RenderTexture::GetTemporary(128, 32, 0), a) << "a different size is a different target";
}

TEST_F(RenderTarget, ReadPixelsFromTheScreenSeesTheLastFrame) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color(1, 0.5f, 0, 1));
  // A frame has to be drawn before the screen is read. With no objects in view the camera's
  // background fills it, so any pixel will do.
  Step();
  EXPECT_TRUE(Near(ScreenPixel(10, 950), Color(1, 0.5f, 0, 1)));
}

}  // namespace
}  // namespace sp
