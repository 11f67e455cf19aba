/*
 * Applies each choice of tool or color both to the visible brushes and to the MousePainter that
 * lays the paint, so the tool on screen matches its stamps. One index ties a brush to its stamp
 * texture, and m_tool keeps the last valid one for currentBrush. An index out of range changes
 * nothing.
 */
#include "painting/paint_check_toolbar.h"

#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "platform/paint/paint_canvas.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"

namespace sp {

void PaintCheckToolbar::DescribeFields(Fields<PaintCheckToolbar>& f) {
  f.Field("m_painter", &PaintCheckToolbar::m_painter);
  f.Field("m_brushs", &PaintCheckToolbar::m_brushs);
  f.Field("m_brushTextures", &PaintCheckToolbar::m_brushTextures);
  f.Field("m_colorButtons", &PaintCheckToolbar::m_colorButtons);
  f.Field("m_paintTargets", &PaintCheckToolbar::m_paintTargets);
  f.Method("SelectTool", &PaintCheckToolbar::SelectTool);
  f.Method("SelectColor", &PaintCheckToolbar::SelectColor);
  f.Method("ResetPaint", &PaintCheckToolbar::ResetPaint);
}

void PaintCheckToolbar::OnFirstFrame() {
  SelectTool(0);
  SelectColor(0);
}

// m_tool starts at 0 even when there are no brushes, so the range check is what turns an empty
// list into nullptr.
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
  // With fewer textures than brushes the painter keeps the previous tool's texture, while the size
  // below still changes.
  if (size_t(index) < m_brushTextures.size()) m_painter->SetBrushTexture(m_brushTextures[size_t(index)]);
  m_painter->SetBrushSize(index == 0 ? kSpraySize : kPenSize);
}

void PaintCheckToolbar::SelectColor(int index) {
  if (index < 0 || index >= int(m_colorButtons.size()) || !m_colorButtons[size_t(index)]) return;
  Graphic* swatch = m_colorButtons[size_t(index)]->targetGraphic();
  const Color c = swatch ? swatch->color() : Color(1, 1, 1, 1);
  if (m_painter) m_painter->SetBrushColor(c);
  // Hidden brushes are tinted too, so SelectTool can switch between them without passing the color
  // on.
  for (auto& b : m_brushs)
    if (b) b->setColor(c);
}

void PaintCheckToolbar::ResetPaint() {
  for (auto& target : m_paintTargets)
    if (target)
      if (auto* canvas = target->GetComponent<PaintCanvas>()) canvas->ResetPaint();
}

}  // namespace sp
