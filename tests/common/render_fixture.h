#pragma once
// A headless engine with the real renderer and the UI, for tests that look at pixels.
#include <gtest/gtest.h>

#include <memory>

#include "common/pixels.h"
#include "common/quiet_log_test.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"

namespace sp::test {

class RenderFixture : public QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    display.headless = true;
    display.width = width;
    display.height = height;
    engine = std::make_unique<Engine>();
    renderer = engine->AddSystem(std::make_unique<GlesRenderer>(display));
    engine->AddSystem(std::make_unique<UiSystem>());
    ASSERT_TRUE(renderer->ok()) << "the headless renderer did not start";
  }
  void TearDown() override {
    engine.reset();
    QuietLogTest::TearDown();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(0.02f);
  }

  // A camera at `position` looking at `target`, clearing to `background`.
  Camera* MakeCamera(Vector3 position, Vector3 target, Color background = Color(0, 0, 1, 1)) {
    SceneObject* o = SceneObject::Create("Camera");
    o->transform().setPosition(position);
    o->transform().LookAt(target);
    Camera* c = o->AddComponent<Camera>();
    c->setBackgroundColor(background);
    return c;
  }

  // A pixel of the last frame drawn to the screen.
  Color ScreenPixel(int x, int y) {
    auto t = Texture::Create(1, 1);
    auto previous = RenderTexture::active();
    RenderTexture::setActive(nullptr);
    t->ReadPixels(Rect{float(x), float(y), 1, 1}, 0, 0);
    RenderTexture::setActive(previous);
    return t->GetPixel(0, 0);
  }

  int width{540};
  int height{960};
  DisplayOptions display{};  // a test's own choices, set before SetUp
  std::unique_ptr<Engine> engine{};
  GlesRenderer* renderer{nullptr};
};

}  // namespace sp::test
