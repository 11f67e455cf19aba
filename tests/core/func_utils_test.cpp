/*
 * Checks the text helpers for times and weekdays, and the helpers that copy textures, render
 * targets and camera views. The text and CPU copy tests need no engine; the GPU tests run on a
 * headless renderer and compare pixels read back from it. Much of the checking is about shared
 * state: which render target is active after a call, which target the camera keeps, and the one
 * static render texture that later calls reuse.
 */
#include "core/func_utils.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/log_capture.h"
#include "common/render_fixture.h"
#include "common/test_textures.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace sp {
namespace {

// Half the shared default tolerance: a channel may be off by 7 steps of 255 (0.027) but not by 8
// (0.031).
bool Near(Color a, Color b) { return test::Near(a, b, 0.03f); }

// Red below the middle row, green above it: shows a copy that comes out upside down.
std::shared_ptr<Texture> TwoBands(int w, int h) {
  auto t = Texture::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, y < h / 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
  t->Apply();
  return t;
}

// Fractions of a second are cut, not rounded: 59.99 stays at 59. Minutes don't carry into hours,
// so 3600 s reads 00:60:00 and 6000 s reads 00:100:00.
TEST(FuncUtilsText, TimeToStr) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{0, "00:00:00"},   {5.9, "00:00:05"},  {59.99, "00:00:59"}, {75, "00:01:15"},
                        {600, "00:10:00"}, {3600, "00:60:00"}, {6000, "00:100:00"}};
  for (const auto& c : cases) EXPECT_EQ(FuncUtils::TimeToStr(c.seconds), c.text) << c.seconds;
}

// Day 0 is the day of rest before Monday, so 1 to 6 run from Monday to Saturday.
TEST(FuncUtilsText, DayToStrInBothLanguages) {
  const char* en[] = {"holiday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  const char* cn[] = {"休息日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(FuncUtils::DayToStr(d, false), en[d]);
    EXPECT_EQ(FuncUtils::DayToStr(d, true), cn[d]);
  }
}

TEST(FuncUtilsText, DayOutsideTheWeekIsEmptyAndLogged) {
  test::LogCapture log;
  Log::ClearLines();
  EXPECT_EQ(FuncUtils::DayToStr(7, false), "");
  EXPECT_EQ(FuncUtils::DayToStr(-1, true), "");
  EXPECT_TRUE(Log::Contains("day 7 is outside 0 to 6"));
}

TEST(FuncUtilsCopy, CopyTexture2DIsANewTextureWithTheSamePixels) {
  EXPECT_EQ(FuncUtils::CopyTexture2D(nullptr), nullptr);
  auto source = TwoBands(6, 4);
  auto copy = FuncUtils::CopyTexture2D(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  EXPECT_EQ(copy->width(), 6);
  EXPECT_EQ(copy->height(), 4);
  EXPECT_EQ(copy->GetPixels32(), source->GetPixels32());
  // Written only after the comparison above, and in blue over a pixel that is red in the source,
  // so shared storage would show.
  copy->SetPixel(0, 0, Color(0, 0, 1, 1));
  EXPECT_EQ(source->GetPixel(0, 0), Color(1, 0, 0, 1)) << "the copy shares no pixels with its source";
}

TEST(FuncUtilsCopy, GpuCopiesWithoutARendererGiveNoneAndSaySo) {
  test::LogCapture log;
  Log::ClearLines();
  // A precondition: with a renderer running, the null results below would say nothing about the
  // case without one.
  ASSERT_FALSE(Graphics::available());
  EXPECT_EQ(FuncUtils::TextureToTexture2D(test::SolidTexture(4, 4, Color(1, 0, 0, 1))), nullptr);
  EXPECT_TRUE(Log::Contains("TextureToTexture2D needs the renderer"));
  EXPECT_EQ(FuncUtils::CopyRenderTexture(RenderTexture::Create(4, 4)), nullptr);
}

// A headless engine with the real renderer, drawing to the screen.
class FuncUtilsGpu : public test::RenderFixture {
 protected:
  // The active render target is global state, so each test starts and ends with the screen as
  // target, even if it left another one active.
  void SetUp() override {
    RenderFixture::SetUp();
    RenderTexture::setActive(nullptr);
  }
  void TearDown() override {
    RenderTexture::setActive(nullptr);
    RenderFixture::TearDown();
  }

  std::shared_ptr<RenderTexture> FilledRenderTexture(int w, int h, Color c) {
    auto rt = RenderTexture::Create(w, h);
    // The 4 x 4 source is stretched over the whole target, so its size doesn't depend on w and h.
    Graphics::Blit(test::SolidTexture(4, 4, c), rt);
    return rt;
  }

  // A red unlit cube in front of a camera that clears to blue.
  Camera* CubeScene() {
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 1, 1));
    SceneObject* cube = SceneObject::Create("Cube");
    auto* r = cube->AddComponent<MeshRenderer>();
    r->setMesh(Mesh::CreateCube());
    // Unlit, so the pixels can be compared with the plain material colour.
    auto m = Material::Create(Shading::Unlit);
    m->setColor(Color(1, 0, 0, 1));
    r->setSharedMaterial(m);
    return camera;
  }
};

TEST_F(FuncUtilsGpu, TextureToTexture2DOfARenderTextureKeepsItsSizeAndPixels) {
  auto rt = FilledRenderTexture(512, 512, Color(0.2f, 0.6f, 1, 1));
  auto t = FuncUtils::TextureToTexture2D(rt);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 512);
  EXPECT_EQ(t->height(), 512);
  // Opposite corners are read, so a copy that covers only part of the target fails.
  EXPECT_TRUE(Near(t->GetPixel(0, 0), Color(0.2f, 0.6f, 1, 1)));
  EXPECT_TRUE(Near(t->GetPixel(511, 511), Color(0.2f, 0.6f, 1, 1)));
}

TEST_F(FuncUtilsGpu, TextureToTexture2DKeepsTheImageUpright) {
  auto t = FuncUtils::TextureToTexture2D(TwoBands(300, 200));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 300);
  EXPECT_EQ(t->height(), 200);
  // Row 0 is the bottom. Row 10 of 200 lies in the red half and row 190 in the green one; a
  // flipped copy would swap them.
  EXPECT_TRUE(Near(t->GetPixel(10, 10), Color(1, 0, 0, 1))) << "bottom";
  EXPECT_TRUE(Near(t->GetPixel(290, 190), Color(0, 1, 0, 1))) << "top";
}

// Compares for equality, with no tolerance. Drawing with blending would darken the half
// transparent red and lose the colour under alpha 0, so the copy must carry all four channels over
// unchanged.
TEST_F(FuncUtilsGpu, TextureToTexture2DOfATextureIsAnExactIndependentCopy) {
  auto source = Texture::Create(3, 2);
  source->SetPixel(0, 0, Color(1, 0, 0, 0.5f));
  source->SetPixel(2, 1, Color(0.2f, 0.4f, 0.6f, 0));
  source->Apply();
  auto copy = FuncUtils::TextureToTexture2D(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPixels32(), source->GetPixels32()) << "translucent and clear pixels keep their colour";
  copy->SetPixel(1, 1, Color(1, 1, 1, 1));
  // The source never had this pixel set, so it is still clear black; white here would mean shared
  // pixels.
  EXPECT_EQ(source->GetPixel(1, 1), Color(0, 0, 0, 0)) << "the copy has its own pixels";
}

// Tried first with the screen active and then with another render texture, since putting back only
// the screen would pass the first half.
TEST_F(FuncUtilsGpu, TextureToTexture2DRestoresTheActiveRenderTarget) {
  auto source = FilledRenderTexture(64, 64, Color(1, 1, 0, 1));
  EXPECT_NE(FuncUtils::TextureToTexture2D(source), nullptr);
  EXPECT_EQ(RenderTexture::active(), nullptr) << "the screen stays the target";

  auto other = FilledRenderTexture(8, 8, Color(0, 1, 1, 1));
  RenderTexture::setActive(other);
  EXPECT_NE(FuncUtils::TextureToTexture2D(source), nullptr);
  EXPECT_EQ(RenderTexture::active(), other);
  auto readBack = Texture::Create(1, 1);
  // ReadPixels reads from the active target, which is the cyan one here. Had the copy drawn into
  // it, this pixel would be yellow.
  readBack->ReadPixels(Rect{2, 2, 1, 1}, 0, 0);
  EXPECT_TRUE(Near(readBack->GetPixel(0, 0), Color(0, 1, 1, 1))) << "the remembered target was not drawn over";
}

TEST_F(FuncUtilsGpu, TextureToTexture2DOfNoneIsNone) { EXPECT_EQ(FuncUtils::TextureToTexture2D(nullptr), nullptr); }

// Unlike TextureToTexture2D, this leaves the texture it read as the active target. A caller that
// wants to go on with another target has to set it again.
TEST_F(FuncUtilsGpu, CopyRenderTextureReadsItAndLeavesItActive) {
  EXPECT_EQ(FuncUtils::CopyRenderTexture(nullptr), nullptr);
  auto rt = FilledRenderTexture(40, 30, Color(0, 1, 0, 1));
  auto t = FuncUtils::CopyRenderTexture(rt);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 40);
  EXPECT_EQ(t->height(), 30);
  EXPECT_TRUE(Near(t->GetPixel(20, 15), Color(0, 1, 0, 1)));
  EXPECT_EQ(RenderTexture::active(), rt);
}

TEST_F(FuncUtilsGpu, TextureToRenderTextureSharesOneTargetSizedByTheFirstCall) {
  // The target is static and sized when first made, so one left from earlier use would hide the 32
  // x 16 size expected below.
  FuncUtils::pauseRenderTexture.reset();
  EXPECT_EQ(FuncUtils::TextureToRenderTexture(nullptr), nullptr);
  auto first = FuncUtils::TextureToRenderTexture(test::SolidTexture(32, 16, Color(1, 0, 0, 1)));
  // The larger source is scaled into the existing 32 x 16 target. Both pointers are the same
  // object, so the first caller's picture is replaced too.
  auto second = FuncUtils::TextureToRenderTexture(test::SolidTexture(64, 64, Color(0, 0, 1, 1)));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, FuncUtils::pauseRenderTexture);
  EXPECT_EQ(second->width(), 32);
  EXPECT_EQ(second->height(), 16);
  auto seen = FuncUtils::TextureToTexture2D(second);
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(Near(seen->GetPixel(16, 8), Color(0, 0, 1, 1))) << "holds the latest source";
  // The static pointer would otherwise keep the target alive after the engine is gone and hand it
  // to the next user.
  FuncUtils::pauseRenderTexture.reset();
}

TEST_F(FuncUtilsGpu, CaptureCameraIsTheWholeViewAtTheRectangleSize) {
  Camera* camera = CubeScene();
  // Only the width and height may matter, so both rectangles must give the same picture. The
  // centre is 573 / 2 = 286 and 614 / 2 = 307; the probes 90 pixels away land outside the cube, on
  // the background.
  for (Rect rect : {Rect{0, 0, 573, 614}, Rect{100, 100, 573, 614}}) {
    auto shot = FuncUtils::CaptureCamera(camera, rect);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 573);
    EXPECT_EQ(shot->height(), 614);
    // The cube spans about 60 pixels either side of the centre; the view is not shifted by x and y.
    EXPECT_TRUE(Near(shot->GetPixel(286, 307), Color(1, 0, 0, 1))) << rect.x;
    EXPECT_TRUE(Near(shot->GetPixel(286, 307 + 90), Color(0, 0, 1, 1))) << rect.x;
    EXPECT_TRUE(Near(shot->GetPixel(286 - 90, 307), Color(0, 0, 1, 1))) << rect.x;
    EXPECT_TRUE(Near(shot->GetPixel(2, 2), Color(0, 0, 1, 1))) << rect.x;
  }
}

TEST_F(FuncUtilsGpu, CaptureCameraRestoresTheActiveTargetAndTheCameraTarget) {
  Camera* camera = CubeScene();
  auto other = FilledRenderTexture(8, 8, Color(0, 1, 0, 1));
  RenderTexture::setActive(other);
  EXPECT_NE(FuncUtils::CaptureCamera(camera, Rect{0, 0, 100, 50}), nullptr);
  EXPECT_EQ(RenderTexture::active(), other);
  EXPECT_EQ(camera->targetTexture(), nullptr);

  // A camera with its own 16 x 16 target must still be captured at 100 x 50, then get that same
  // target back. Resetting it to none would have passed the first half.
  auto own = RenderTexture::Create(16, 16);
  camera->setTargetTexture(own);
  auto shot = FuncUtils::CaptureCamera(camera, Rect{0, 0, 100, 50});
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 100);
  EXPECT_EQ(camera->targetTexture(), own);
}

TEST_F(FuncUtilsGpu, CaptureCameraRefusesNoCameraAndAnEmptyRectangle) {
  EXPECT_EQ(FuncUtils::CaptureCamera(nullptr, Rect{0, 0, 573, 614}), nullptr);
  EXPECT_TRUE(Log::Contains("there is no camera to capture"));
  Camera* camera = CubeScene();
  // A width of 0 leaves nothing to render into. The refusal must leave the camera's target and the
  // active target as they were.
  EXPECT_EQ(FuncUtils::CaptureCamera(camera, Rect{0, 0, 0, 614}), nullptr);
  EXPECT_EQ(camera->targetTexture(), nullptr);
  EXPECT_EQ(RenderTexture::active(), nullptr);
}

}  // namespace
}  // namespace sp
