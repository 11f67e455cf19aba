#include "painting/paint_check_toolbar.h"

#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "platform/paint/paint_canvas.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"

namespace sp {

void PaintCheckToolbar::DescribeFields(Fields<PaintCheckToolbar>& f) {
  f.Field("m_painter", &PaintCheckToolbar::m_painter);
  f.Field("m_brushs", &PaintCheckToolbar::m_brushs);
  f.Field("m_brushTextures", &PaintCheckToolbar::m_brushTextures);
  f.Field("m_toolButtons", &PaintCheckToolbar::m_toolButtons);
  f.Field("m_colorButtons", &PaintCheckToolbar::m_colorButtons);
  f.Field("m_resetButton", &PaintCheckToolbar::m_resetButton);
  f.Field("m_paintTargets", &PaintCheckToolbar::m_paintTargets);
}

void PaintCheckToolbar::OnCreated() {
  // Model nodes come from the glTF file, so the scene cannot list components for them.
  for (auto& target : m_paintTargets) {
    if (!target) continue;
    if (!target->GetComponent<MeshCollider>()) target->AddComponent<MeshCollider>();
    if (!target->GetComponent<PaintCanvas>()) target->AddComponent<PaintCanvas>();
  }
}

void PaintCheckToolbar::OnEnabled() {
  for (size_t i = 0; i < m_toolButtons.size(); ++i)
    if (Button* b = m_toolButtons[i].get()) b->onClick.Add(this, [this, i] { SelectTool(int(i)); });
  for (size_t i = 0; i < m_colorButtons.size(); ++i)
    if (Button* b = m_colorButtons[i].get()) b->onClick.Add(this, [this, i] { SelectColor(int(i)); });
  if (m_resetButton) m_resetButton->onClick.Add(this, [this] { ResetPaint(); });
}

void PaintCheckToolbar::OnDisabled() {
  for (auto& b : m_toolButtons)
    if (b) b->onClick.Remove(this);
  for (auto& b : m_colorButtons)
    if (b) b->onClick.Remove(this);
  if (m_resetButton) m_resetButton->onClick.Remove(this);
}

void PaintCheckToolbar::OnFirstFrame() {
  SelectTool(0);
  SelectColor(0);
}

ColorBrush* PaintCheckToolbar::currentBrush() const {
  return m_tool >= 0 && m_tool < int(m_brushs.size()) ? m_brushs[size_t(m_tool)].get() : nullptr;
}

void PaintCheckToolbar::SelectTool(int index) {
  if (index < 0 || index >= int(m_brushs.size())) return;
  m_tool = index;
  for (size_t i = 0; i < m_brushs.size(); ++i)
    if (ColorBrush* b = m_brushs[i].get()) b->sceneObject().SetActive(int(i) == index);
  if (!m_painter) return;
  m_painter->brushObj = m_brushs[size_t(index)];
  if (size_t(index) < m_brushTextures.size()) m_painter->SetBrushTexture(m_brushTextures[size_t(index)]);
  m_painter->SetBrushSize(index == 0 ? kSpraySize : kPenSize);
}

void PaintCheckToolbar::SelectColor(int index) {
  if (index < 0 || index >= int(m_colorButtons.size()) || !m_colorButtons[size_t(index)]) return;
  Graphic* swatch = m_colorButtons[size_t(index)]->targetGraphic();
  const Color c = swatch ? swatch->color() : Color(1, 1, 1, 1);
  if (m_painter) m_painter->SetBrushColor(c);
  for (auto& b : m_brushs)
    if (b) b->setColor(c);
}

void PaintCheckToolbar::ResetPaint() {
  for (auto& target : m_paintTargets)
    if (target)
      if (auto* canvas = target->GetComponent<PaintCanvas>()) canvas->ResetPaint();
}

}  // namespace sp
