#pragma once
// A headless engine with the real renderer and one canvas, to lay out, draw and tap UI elements.
#include "common/harness.h"
#include "common/render_fixture.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sp::test {

class UiFixture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    canvasObject = SceneObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  // An element hanging from the canvas' bottom-left corner: position and size in canvas units (1080 x 1920).
  SceneObject* Element(const std::string& name, Vector2 position, Vector2 size, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, &(parent ? parent : canvasObject)->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return o;
  }
  Image* Box(const std::string& name, Vector2 position, Vector2 size, Color color, SceneObject* parent = nullptr) {
    auto* img = Element(name, position, size, parent)->AddComponent<Image>();
    img->setColor(color);
    return img;
  }

  // Canvas units to screen pixels (the 540 x 960 window shows the canvas at half size), and to
  // the window pixels from the top-left that a finger presses.
  static Vector2 Px(Vector2 canvasPoint) { return canvasPoint * 0.5f; }
  Vector2 WindowPx(Vector2 canvasPoint) const { return WindowPoint(Px(canvasPoint)); }

  SceneObject* canvasObject{nullptr};
  Canvas* canvas{nullptr};
  Finger finger{[this] { Step(); }};
};

}  // namespace sp::test
