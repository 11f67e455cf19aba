#pragma once
// Development scene "PaintCheck": when nobody has touched the screen for m_idleSeconds, drives the
// pointer through a wavy stroke across the target model, so headless runs and screenshots show
// paint. Strokes alternate between the toolbar's tools and walk through its colors.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class PaintCheckToolbar;

class PaintCheckAutopilot : public Behaviour {
 public:
  static void DescribeFields(Fields<PaintCheckAutopilot>& f);  // m_toolbar, m_target, m_idleSeconds, m_strokeSeconds

  bool driving() const { return m_driving; }
  int strokes() const { return m_strokes; }

  Ref<PaintCheckToolbar> m_toolbar{};
  Ref<SceneObject> m_target{};  // stroked across the screen box of its renderer
  float m_idleSeconds{2};
  float m_strokeSeconds{2.5f};

 protected:
  void OnFrame() override;

 private:
  void BeginStroke();
  bool PointerAt(float s, Vector2& pointer) const;  // s 0..1 along the stroke; false without camera or model

  bool m_driving{false};
  float m_idle{0};
  float m_t{0};
  int m_strokes{0};
  Vector2 m_last{0, 0};
};

}  // namespace sp
