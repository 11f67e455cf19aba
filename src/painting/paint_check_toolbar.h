#pragma once
// Development scene "PaintCheck": the toolbar's buttons are bound in the scene to pick the tool
// (spray or pen), the paint color and a fresh start, the way a level's palettes and steps do.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Button;
class ColorBrush;
class MousePainter;
class Texture;

class PaintCheckToolbar : public Behaviour {
 public:
  static constexpr float kSpraySize = 0.03f;
  static constexpr float kPenSize = 0.005f;

  // m_painter, m_brushs, m_brushTextures, m_colorButtons, m_paintTargets; operations SelectTool,
  // SelectColor, ResetPaint
  static void DescribeFields(Fields<PaintCheckToolbar>& f);

  void SelectTool(int index);   // 0 spray, 1 pen
  void SelectColor(int index);  // the color of that swatch button's image
  void ResetPaint();
  int tool() const { return m_tool; }
  int colorCount() const { return int(m_colorButtons.size()); }
  ColorBrush* currentBrush() const;

  Ref<MousePainter> m_painter{};
  std::vector<Ref<ColorBrush>> m_brushs{};
  std::vector<std::shared_ptr<Texture>> m_brushTextures{};
  std::vector<Ref<Button>> m_colorButtons{};  // swatches: SelectColor(i) takes the color of button i
  std::vector<Ref<SceneObject>> m_paintTargets{};  // objects with a PaintCanvas, cleared by ResetPaint

 protected:
  void OnFirstFrame() override;

 private:
  int m_tool{0};
};

}  // namespace sp
