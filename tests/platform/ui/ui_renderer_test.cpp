/*
 * Checks what the renderer leaves out and that the picture stays right all the same: scenes and
 * elements under an opaque full-screen element, separate draws for textures that can share one,
 * frames equal to the last, and pixels above a cap. The tests put up a scene or UI, step, and
 * compare pixels read back from the screen with draw counts or the skipped flag. Display options
 * are set in fixture constructors, which run before SetUp.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/gles_device.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_world.h"
#include "platform/window/sdl_window.h"
#include "ui_fixture.h"

namespace sp {
namespace {

using test::Near;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

class DrawOnlyWhatShows : public test::UiFixture {
 protected:
  // A blue sky and a red cube filling the middle of the screen.
  void Scene() {
    camera = MakeCamera({0, 0, -3}, {0, 0, 0}, kBlue);
    SceneObject* o = SceneObject::Create("Cube");
    auto* r = o->AddComponent<MeshRenderer>();
    r->setMesh(Mesh::CreateCube());
    auto m = Material::Create(Shading::Unlit);
    m->setColor(kRed);
    r->setSharedMaterial(m);
    cube = o;
  }
  // A full-screen backdrop of `color` with a small white card in the middle, like an overlay.
  Image* Overlay(Color color) {
    // The backdrop must be created before the card, as later elements are drawn on top.
    Image* back = Box("Backdrop", {0, 0}, {1080, 1920}, color);
    // Spans 340..740 by 760..1160 in canvas units, so its centre is pixel (270, 480).
    Box("Card", {340, 760}, {400, 400}, Color(1, 1, 1, 1));
    return back;
  }
  std::vector<uint8_t> Picture() {
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(renderer->device().ReadScreen(rgba));
    return rgba;
  }
  SceneObject* cube{nullptr};
  Camera* camera{nullptr};
};

TEST_F(DrawOnlyWhatShows, UnderAnOpaqueFullScreenOverlayNothingIsDrawnAndThePictureIsTheOverlayAlone) {
  Scene();
  Overlay(kGreen);
  Step(2);  // the UI joins the renderer at its first frame
  const std::vector<uint8_t> withScene = Picture();
  // The total includes the UI's draws, so equal counts mean that no mesh was drawn.
  EXPECT_EQ(renderer->drawCalls(), renderer->device().uiDrawCalls()) << "no mesh is drawn under the overlay";
  EXPECT_TRUE(Near(ScreenPixel(20, 20), kGreen));
  EXPECT_TRUE(Near(ScreenPixel(270, 480), Color(1, 1, 1, 1)));

  // With cube and camera gone, an identical picture proves that the scene added nothing to the
  // first one.
  cube->SetActive(false);
  camera->sceneObject().SetActive(false);
  Step();
  EXPECT_EQ(Picture(), withScene);
}

TEST_F(DrawOnlyWhatShows, ATranslucentBackdropStillShowsTheScene) {
  Scene();
  Overlay(Color(0, 1, 0, 0.5f));
  Step();
  EXPECT_GT(renderer->drawCalls(), renderer->device().uiDrawCalls());
  EXPECT_TRUE(Near(ScreenPixel(20, 20), Color(0, 0.5f, 0.5f, 1))) << "sky under the backdrop";
  // Row 360 is canvas 720, just below the card, which starts at 760; the cube shows there only
  // through the backdrop.
  EXPECT_TRUE(Near(ScreenPixel(270, 360), Color(0.5f, 0.5f, 0, 1))) << "cube under the backdrop";
}

TEST_F(DrawOnlyWhatShows, OnlyAnUnclippedOpaquePlainRectangleOverEveryPixelHidesTheScreen) {
  auto texture = Texture::Create(4, 4);
  // One case meets every condition exactly, one exceeds the screen, and each of the rest breaks a
  // single condition. The height of 1918 units is 959 of the 960 pixel rows, so the top row stays
  // uncovered.
  struct Case {
    const char* name;
    Vector2 position, size;
    Color color;
    bool sprite, clipped, filledHalf, hides;
  } cases[] = {
      {"opaque, the whole screen", {0, 0}, {1080, 1920}, kGreen, false, false, false, true},
      {"larger than the screen", {-100, -100}, {1300, 2200}, kGreen, false, false, false, true},
      {"see-through", {0, 0}, {1080, 1920}, Color(0, 1, 0, 0.99f), false, false, false, false},
      {"a sprite (its pixels may be see-through)", {0, 0}, {1080, 1920}, kGreen, true, false, false, false},
      {"one pixel short at the top", {0, 0}, {1080, 1918}, kGreen, false, false, false, false},
      {"inside a mask", {0, 0}, {1080, 1920}, kGreen, false, true, false, false},
      {"filled half way", {0, 0}, {1080, 1920}, kGreen, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* parent = canvasObject;
    if (c.clipped) {
      // The mask is as large as the screen and cuts nothing off, yet being inside any mask is
      // enough to rule the element out.
      parent = Element("Mask", {0, 0}, {1080, 1920});
      parent->AddComponent<RectMask>();
    }
    Image* img = Box("Backdrop", c.position, c.size, c.color, parent);
    if (c.sprite) img->setSprite(Sprite::Create(texture, Rect{0, 0, 4, 4}));
    if (c.filledHalf) img->setType(ImageType::Filled), img->setFillAmount(0.5f);
    std::vector<UiElement> shown;
    EXPECT_EQ(UiWorld::instance().CollectShown(width, height, shown), c.hides);
    // Removed at once so that the next case starts with an empty canvas. For a clipped case the
    // mask goes, and the backdrop under it goes too.
    SceneObject::DestroyNow(c.clipped ? parent : &img->sceneObject());
  }
}

TEST_F(DrawOnlyWhatShows, WhatLiesUnderTheTopmostHidingElementIsLeftOutOfTheUiPass) {
  Box("Under", {0, 0}, {200, 200}, kRed);
  Overlay(kGreen);
  std::vector<UiElement> shown;
  ASSERT_TRUE(UiWorld::instance().CollectShown(width, height, shown));
  // Under was created first and lies below the backdrop, so it is dropped; the backdrop itself and
  // what is above it remain, in drawing order.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].graphic->sceneObject().name(), "Backdrop");
  EXPECT_EQ(shown[1].graphic->sceneObject().name(), "Card");
}

TEST_F(DrawOnlyWhatShows, SpritesOfSeveralTexturesAndPlainRectanglesShareDraws) {
  // One more than two full draws can hold, so three are needed whatever the limit: with 4 pictures
  // a draw, 9 sprites would split into 4, 4 and 1.
  constexpr int kSprites = 2 * UiVertex::kPictures + 1;
  for (int i = 0; i < kSprites; ++i) {
    // Every sprite gets a texture of its own, so none can share a picture slot with another.
    auto t = Texture::Create(2, 2);
    Image* img = Box("Icon", {20.0f + 100.0f * float(i), 100}, {80, 80}, Color(1, 1, 1, 1));
    img->setSprite(Sprite::Create(t, Rect{0, 0, 2, 2}));
    // Placed between the sprites in drawing order, so a rectangle that needed its own draw would
    // split the batches and raise the count.
    Box("Plain", {20.0f + 100.0f * float(i), 300}, {80, 80}, kRed);
  }
  Step();
  EXPECT_EQ(renderer->device().uiDrawCalls(), 3) << "kPictures sprites a draw, and the plain rectangles with them";
  // The last icon starts at pixel 10 + 50 * (kSprites - 1) and is 40 wide, so adding 20 hits its
  // centre; row 170 is the middle of 150..190.
  EXPECT_TRUE(Near(ScreenPixel(10 + 50 * (kSprites - 1) + 20, 170), kRed)) << "the last plain rectangle";
}

class UnchangedFrames : public DrawOnlyWhatShows {
 protected:
  UnchangedFrames() { display.skipUnchangedFrames = true; }
};

TEST_F(UnchangedFrames, AFrameLikeTheLastDrawsNothingAndEveryKindOfChangeShowsInTheNext) {
  Scene();
  auto texture = Texture::Create(2, 2);
  texture->SetPixels(std::vector<Color>(4, kGreen));
  texture->Apply();
  Element("Picture", {0, 0}, {200, 200})->AddComponent<RawImage>()->setTexture(texture);
  Image* box = Box("Box", {880, 0}, {200, 200}, kGreen);
  Step(2);
  ASSERT_FALSE(renderer->frameSkipped());
  Step();
  ASSERT_TRUE(renderer->frameSkipped());
  EXPECT_EQ(renderer->drawCalls(), 0);
  EXPECT_TRUE(Near(ScreenPixel(270, 480), kRed)) << "the last picture is still shown";

  // What to change, then the pixel to look at and the colour it must have in the next frame.
  struct Change {
    const char* name;
    std::function<void()> make;
    int x, y;
    Color shows;
  } changes[] = {
      {"a texture's pixels", [&] { texture->SetPixels(std::vector<Color>(4, kBlue)), texture->Apply(); }, 50, 50, kBlue},
      {"a UI colour", [&] { box->setColor(kRed); }, 500, 50, kRed},
      {"the sky", [&] { camera->setBackgroundColor(kGreen); }, 270, 900, kGreen},
      {"a moved object", [&] { cube->transform().setPosition({10, 0, 0}); }, 270, 480, kGreen},
  };
  // The changes add up and their order matters: the sky is green by the time the cube moves away,
  // so the centre then shows green and not the first blue.
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.make();
    Step();
    EXPECT_FALSE(renderer->frameSkipped());
    EXPECT_TRUE(Near(ScreenPixel(c.x, c.y), c.shows));
    // A second step with nothing changed must be skipped again, so one change costs one drawn
    // frame.
    Step();
    EXPECT_TRUE(renderer->frameSkipped()) << "nothing changed after it";
  }
}

class RenderScaleCap : public test::UiFixture {
 protected:
  // A quarter of the 540 x 960 window's pixels, which means half the width and half the height.
  RenderScaleCap() { display.maxRenderPixels = 270 * 480; }
};

TEST_F(RenderScaleCap, ALargerWindowIsDrawnAtTheCapAndTheScreenSaysSo) {
  EXPECT_EQ(renderer->device().screenWidth(), 270);
  EXPECT_EQ(renderer->device().screenHeight(), 480);
  EXPECT_EQ(Screen::width(), 270);
  EXPECT_EQ(Screen::height(), 480);
  // The canvas keeps its 1080 x 1920 units, so this half covers columns 0..135 of the 270 that are
  // drawn.
  Box("Left", {0, 0}, {540, 1920}, kRed);
  Box("Right", {540, 0}, {540, 1920}, kGreen);
  Step();
  EXPECT_TRUE(Near(ScreenPixel(60, 240), kRed)) << "the canvas fits the smaller screen";
  EXPECT_TRUE(Near(ScreenPixel(210, 240), kGreen));
}

TEST(FitPixels, KeepsTheShapeUnderTheCap) {
  struct Case {
    int w, h;
    long long max;
    int fitW, fitH;
  } cases[] = {
      {540, 960, 1080 * 1920, 540, 960},      // under: unchanged
      {1080, 1920, 1080 * 1920, 1080, 1920},  // at the cap
      {2160, 3840, 1080 * 1920, 1080, 1920},  // four times over: half each way
      {3840, 2160, 1080 * 1920, 1920, 1080},  // landscape
      {1000, 1, 100, 100, 1},                 // never below one pixel
      {800, 600, 0, 800, 600},                // no cap
  };
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    // Changes w and h in place, hence the copies. For 1000 x 1 under a cap of 100, scaling both
    // sides alike would give about 316 x 0.3; the height is held at 1, so the width has to come
    // down to 100.
    FitPixels(w, h, c.max);
    EXPECT_EQ(w, c.fitW) << c.w << " x " << c.h;
    EXPECT_EQ(h, c.fitH) << c.w << " x " << c.h;
    // With a cap of 0 the product is compared with itself, so no limit is checked.
    EXPECT_LE((long long)w * h, c.max > 0 ? c.max : (long long)w * h);
  }
}

}  // namespace
}  // namespace sp
