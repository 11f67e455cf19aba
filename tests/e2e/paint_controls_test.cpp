// Strokes in the real levels, through the window's input path: the camera bars and the rotation
// drag are UI, so dragging them, even across the model, paints nothing and leaves the brush where
// it rests; and a fast pen swipe paints right up to where the finger lifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/level_fixture.h"
#include "levels/level.h"
#include "levels/level0.h"
#include "levels/level1.h"
#include "levels/goods.h"
#include "levels/player.h"
#include "levels/player_status.h"
#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "platform/paint/paint_canvas.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace sp {
namespace {

const std::string kCtl = "Canvas/Safe/Controls/";
constexpr int kDarkest = 1;  // "#3A3A48" in the palette: any paint of it shows on every model
const Color kDark(0x3A / 255.0f, 0x3A / 255.0f, 0x48 / 255.0f, 1);

// Every paint texture of the level's models, as pixels.
std::vector<std::vector<uint8_t>> PaintOf(const Scene& scene) {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& root : scene.roots())
    for (PaintCanvas* canvas : root->GetComponentsInChildren<PaintCanvas>(true))
      if (auto t = canvas->paintTexture()) out.emplace_back(t->rawData(), t->rawData() + t->rawSize());
  return out;
}

struct PaintingStep {
  const char* name;
  int level;        // 0 dress-up, 1 workshop
  int nexts;        // taps on "Next" from the level's first step
  const char* palette;
  BrushType tool;
};
void PrintTo(const PaintingStep& s, std::ostream* os) { *os << s.name; }

class PaintControls : public ::testing::Test {
 protected:
  test::LevelFixture f;
  Level* level{nullptr};

  void Open(const PaintingStep& s) {
    ASSERT_TRUE(f.h.started()) << f.h.error();
    Game* game = App::instance()->game();
    for (int type : {0, 1}) game->SetColorItemUnlock(type, kDarkest, true);
    ASSERT_TRUE(f.Start(s.level, false));
    level = f.Get<Level>(s.level == 0 ? "Level0" : "Level1");
    ASSERT_NE(level, nullptr);
    for (int i = 0; i < s.nexts; ++i) ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
    ASSERT_TRUE(f.h.Tap(kCtl + s.palette + "/Content/Item" + std::to_string(kDarkest)));
    ASSERT_TRUE(level->mousePainter && level->mousePainter->isActiveAndEnabled());
    ASSERT_EQ(level->mousePainter->brush.color, kDark);
    ASSERT_TRUE(level->mousePainter->brushObj);
    ASSERT_EQ(level->mousePainter->brushObj->m_brushType, s.tool);
  }
  ColorBrush* tool() const { return level->mousePainter->brushObj.get(); }
  // The window point where the pointer puts the tool's tip over the middle of the model.
  Vector2 PointerForTipOnModel() const {
    Vector3 centre{0};
    if (auto* l0 = dynamic_cast<Level0*>(level)) centre = l0->player->player()->bodyRenderer()->bounds().center;
    else centre = static_cast<Level1*>(level)->goods->transform().position() + Vector3(0, 0.05f, 0);
    const Vector3 s = Camera::main()->WorldToScreenPoint(centre);
    const Vector2 tipOffset = tool()->brushPos() - Vector2(tool()->transform().position());
    return WindowPoint(Vector2(s.x, s.y) - tipOffset);
  }
};

class EveryPaintingStep : public PaintControls, public ::testing::WithParamInterface<PaintingStep> {};

TEST_P(EveryPaintingStep, DraggingTheCameraBarsOrTurningTheModelPaintsNothing) {
  Open(GetParam());
  const Scene& scene = *f.content();
  for (const std::string control : {"RotateArea", "CameraY/Block", "CameraZ/Block"}) {
    SCOPED_TRACE(control);
    const std::optional<Vector2> at = f.h.Locate(kCtl + control);
    ASSERT_TRUE(at);
    const auto before = PaintOf(scene);
    const Vector3 rest = tool()->transform().position();
    // Across the model with the tip over it, as a stroke would go, and back.
    const Vector2 over = PointerForTipOnModel();
    ASSERT_TRUE(f.h.Drag({At(*at), At(over), At(over + Vector2(60, 30)), At(*at)}, 6));
    f.h.RunFrames(2);
    EXPECT_FALSE(level->mousePainter->isDown);
    EXPECT_TRUE(PaintOf(scene) == before) << "the drag painted";
    EXPECT_EQ(tool()->transform().position(), rest) << "the brush is back where it rests";
  }
  // The same path as a stroke does paint: the drags above had paint to lay.
  const auto before = PaintOf(scene);
  const Vector2 over = PointerForTipOnModel();
  ASSERT_TRUE(f.h.Drag({At(over), At(over + Vector2(60, 30))}, 6));
  EXPECT_FALSE(PaintOf(scene) == before);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryPaintingStep,
                         ::testing::Values(PaintingStep{"WorkshopSpray", 1, 1, "SprayList", BrushType::Spray},
                                           PaintingStep{"WorkshopPen", 1, 2, "PenList", BrushType::Pen},
                                           PaintingStep{"DressUpSpray", 0, 0, "SprayList", BrushType::Spray},
                                           PaintingStep{"DressUpPen", 0, 1, "PenList", BrushType::Pen}),
                         [](const auto& info) { return std::string(info.param.name); });

// The texel a screen point shows on the goods, or nothing when the ray misses them.
std::optional<Vector2> TexelUnder(Vector2 screen, const Goods& goods, const Texture& texture) {
  RaycastHit hit;
  if (!Physics::Raycast(Camera::main()->ScreenPointToRay(Vector3(screen, 0)), hit)) return std::nullopt;
  if (!hit.sceneObject() || hit.sceneObject()->GetComponent<PaintCanvas>() != goods.canvas()) return std::nullopt;
  return Vector2(hit.textureCoord.x * float(texture.width()), hit.textureCoord.y * float(texture.height()));
}

TEST_F(PaintControls, AFastPenSwipePaintsUpToWhereTheFingerLifts) {
  Open(PaintingStep{"WorkshopPen", 1, 2, "PenList", BrushType::Pen});
  auto* goods = static_cast<Level1*>(level)->goods.get();
  ASSERT_NE(goods, nullptr);
  auto texture = goods->canvas()->paintTexture();
  ASSERT_NE(texture, nullptr);
  const std::vector<uint8_t> before(texture->rawData(), texture->rawData() + texture->rawSize());
  // Five frames, 50 pixels apart: down, three moves, up.
  const Vector2 start = PointerForTipOnModel() - Vector2(100, 0);
  Finger& finger = f.h.finger();
  ASSERT_TRUE(finger.Down(start));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(finger.Move(start + Vector2(50.0f * float(i), 0)));
  ASSERT_TRUE(finger.Up(start + Vector2(200, 0)));
  const std::optional<Vector2> lift = TexelUnder(tool()->brushPos(), *goods, *texture);
  ASSERT_TRUE(lift) << "the tip lifts over the goods";

  float nearest = std::numeric_limits<float>::infinity();
  const int w = texture->width(), h = texture->height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
      if (std::equal(before.begin() + long(i), before.begin() + long(i) + 4, texture->rawData() + i)) continue;
      nearest = std::min(nearest, glm::distance(Vector2(float(x) + 0.5f, float(y) + 0.5f), *lift));
    }
  const float stamp = std::max(1.0f, std::round(level->mousePainter->brush.scale * float(w)));
  EXPECT_LE(nearest, stamp) << "the last painted texel is " << nearest << " texels from the lift point; a stamp is " << stamp;
}

}  // namespace
}  // namespace sp
