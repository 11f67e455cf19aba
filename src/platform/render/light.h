#pragma once
// The scene's light: one directional light (shining along its object's forward axis) plus a
// hemisphere ambient from sky to ground colour. Without a light a soft default from above is used.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Light : public Component {
 public:
  static Light* current();  // the first enabled light, or nullptr

  Color color() const { return m_color; }
  void setColor(Color c) { m_color = c; }
  float intensity() const { return m_intensity; }
  void setIntensity(float i) { m_intensity = i; }
  Color skyColor() const { return m_skyColor; }
  void setSkyColor(Color c) { m_skyColor = c; }
  Color groundColor() const { return m_groundColor; }
  void setGroundColor(Color c) { m_groundColor = c; }

  static void DescribeFields(Fields<Light>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Color m_color{1, 0.97f, 0.92f, 1};
  float m_intensity{0.75f};
  Color m_skyColor{0.62f, 0.66f, 0.72f, 1};
  Color m_groundColor{0.38f, 0.34f, 0.32f, 1};
};

}  // namespace sp
