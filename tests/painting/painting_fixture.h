#pragma once
// An engine with physics, a main camera at the origin looking along +Z, a textured 2 x 2 quad
// at z = 5 that can be painted, and a visible brush whose tip sits at `tipOffset` from its pivot.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/harness.h"
#include "common/log_capture.h"
#include "common/test_meshes.h"
#include "common/test_textures.h"
#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/paint/paint_canvas.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/event_system.h"

namespace sp::test {

inline constexpr int kTextureSize = 64;
inline const Color32 kGround{40, 80, 120, 255};

class PaintingFixture : public ::testing::Test {
  test::LogCapture m_log{};
 protected:
  PaintingFixture() {
    Log::ClearLines();
    engine.AddSystem(std::make_unique<PhysicsWorld>());

    SceneObject* cam = SceneObject::Create("Camera");
    camera = cam->AddComponent<Camera>();
    camera->setIsMain(true);

    model = SceneObject::Create("Model");
    model->transform().setPosition({0, 0, 5});
    auto* renderer = model->AddComponent<MeshRenderer>();
    renderer->setMesh(test::Quad());
    auto texture = Texture::Create(kTextureSize, kTextureSize);
    texture->SetPixels32(std::vector<Color32>(size_t(kTextureSize * kTextureSize), kGround));
    auto material = Material::Create(Shading::Unlit);
    material->setMainTexture(texture);
    renderer->setSharedMaterial(material);
    model->AddComponent<MeshCollider>();
    canvas = model->AddComponent<PaintCanvas>();

    SceneObject* brushObject = SceneObject::Create("Brush");
    tip = SceneObject::Create("Tip", &brushObject->transform());
    tip->transform().setLocalPosition(Vector3(tipOffset, 0));
    brush = brushObject->AddComponent<ColorBrush>();
    brush->m_brushType = BrushType::Pen;
    brush->m_brushPos = tip;

    SceneObject* painterObject = SceneObject::Create("Painter");
    painter = painterObject->AddComponent<MousePainter>();
    painter->brushObj = brush;
    painter->SetBrushTexture(test::SolidStamp(8));
    painter->SetBrushSize(0.125f);  // 8 of 64 pixels
    painter->SetBrushColor(Color(1, 0, 0, 1));
  }

  void Frame() { engine.Step(1.0f / 60); }

  // The screen point that shows texture coordinate (u, v) of the quad.
  Vector2 ScreenOfUv(Vector2 uv) const { return Vector2(camera->WorldToScreenPoint({uv.x * 2 - 1, uv.y * 2 - 1, 5})); }
  // Puts the brush so its tip is over that point.
  void PlaceTipAt(Vector2 screen) { brush->transform().setPosition(Vector3(screen - tipOffset, 0)); }

  // The painted texture at (u, v), or the ground color while nothing was painted.
  Color32 PixelAtUv(Vector2 uv) {
    auto t = canvas->paintTexture();
    if (!t) return kGround;
    const int x = std::min(int(uv.x * kTextureSize), kTextureSize - 1), y = std::min(int(uv.y * kTextureSize), kTextureSize - 1);
    const uint8_t* p = t->rawData() + (size_t(y) * kTextureSize + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  bool PaintedAt(Vector2 uv) { return !(PixelAtUv(uv) == kGround); }
  int ChangedPixels() {
    int n = 0;
    for (int y = 0; y < kTextureSize; ++y)
      for (int x = 0; x < kTextureSize; ++x) n += PaintedAt({(x + 0.5f) / kTextureSize, (y + 0.5f) / kTextureSize}) ? 1 : 0;
    return n;
  }

  Vector2 tipOffset{12, 30};
  Engine engine;
  Camera* camera{nullptr};
  SceneObject* model{nullptr};
  PaintCanvas* canvas{nullptr};
  SceneObject* tip{nullptr};
  ColorBrush* brush{nullptr};
  MousePainter* painter{nullptr};
  Finger finger{[this] { Frame(); }};  // strokes in screen points go through WindowPoint
};

}  // namespace sp::test
