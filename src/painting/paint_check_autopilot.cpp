#include "painting/paint_check_autopilot.h"

#include <algorithm>
#include <cmath>

#include "painting/color_brush.h"
#include "painting/paint_check_toolbar.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/fields.h"

namespace sp {

void PaintCheckAutopilot::DescribeFields(Fields<PaintCheckAutopilot>& f) {
  f.Field("m_toolbar", &PaintCheckAutopilot::m_toolbar);
  f.Field("m_target", &PaintCheckAutopilot::m_target);
  f.Field("m_idleSeconds", &PaintCheckAutopilot::m_idleSeconds);
  f.Field("m_strokeSeconds", &PaintCheckAutopilot::m_strokeSeconds);
}

bool PaintCheckAutopilot::PointerAt(float s, Vector2& pointer) const {
  Camera* camera = Camera::main();
  Renderer* renderer = m_target ? m_target->GetComponentInChildren<Renderer>() : nullptr;
  if (!camera || !renderer) return false;
  // The model's box on screen; the stroke crosses its middle band from left to right.
  const Bounds b = renderer->bounds();
  Vector2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner = b.center + b.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vector2 p(camera->WorldToScreenPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vector2 size = hi - lo, centre = (lo + hi) * 0.5f;
  // Each stroke takes its own band so the lines do not cover one another.
  const float band = 0.12f - 0.12f * float(m_strokes % 3);
  const Vector2 tip(lo.x + size.x * (0.2f + 0.6f * s), centre.y + size.y * (band + 0.1f * std::sin(s * 6.2831853f)));
  // The painter paints under the brush's tip, so the finger goes where the tip must be minus its offset.
  Vector2 offset(0, 0);
  if (ColorBrush* brush = m_toolbar ? m_toolbar->currentBrush() : nullptr)
    offset = brush->brushPos() - Vector2(brush->transform().position());
  pointer = tip - offset;
  return true;
}

void PaintCheckAutopilot::BeginStroke() {
  if (m_toolbar) {
    m_toolbar->SelectTool(m_strokes % 2);
    if (m_toolbar->colorCount() > 0) m_toolbar->SelectColor(m_strokes % m_toolbar->colorCount());
  }
  Vector2 start;
  if (!PointerAt(0, start)) return;
  // The first stroking frame paints under the tip where it was drawn last, so put it at the start.
  if (ColorBrush* brush = m_toolbar ? m_toolbar->currentBrush() : nullptr) brush->transform().setPosition(Vector3(start, 0));
  Input::FeedPress(start);
  m_last = start;
  m_driving = true;
  m_t = 0;
}

void PaintCheckAutopilot::OnFrame() {
  const float dt = Time::unscaledDeltaTime();
  if (!m_driving) {
    if (Input::pointerHeld() || Input::pointerDown() || Input::pointerUp()) m_idle = 0;
    else m_idle += dt;
    if (m_idle >= m_idleSeconds) BeginStroke();
    return;
  }
  m_t += dt;
  const float s = std::min(m_t / std::max(m_strokeSeconds, 0.01f), 1.0f);
  Vector2 p = m_last;
  PointerAt(s, p);
  m_last = p;
  if (s < 1) {
    Input::FeedMove(p);
    return;
  }
  Input::FeedRelease(p);
  m_driving = false;
  m_idle = 0;
  ++m_strokes;
}

}  // namespace sp
