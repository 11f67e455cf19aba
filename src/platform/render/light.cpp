/*
 * Keeps lights in RenderWorld's shared list: enabling joins it, disabling leaves it, and current()
 * returns the front entry, so with several lights the list's order decides which one counts.
 */
#include "platform/render/light.h"

#include "platform/render/render_world.h"
#include "platform/scene/fields.h"

namespace sp {

Light* Light::current() {
  auto& lights = RenderWorld::instance().lights;
  return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnabled() { RenderWorld::Join(RenderWorld::instance().lights, this); }
void Light::OnDisabled() { RenderWorld::Leave(RenderWorld::instance().lights, this); }

void Light::DescribeFields(Fields<Light>& f) {
  f.Field("m_color", &Light::m_color);
  f.Field("m_intensity", &Light::m_intensity);
  f.Field("m_skyColor", &Light::m_skyColor);
  f.Field("m_groundColor", &Light::m_groundColor);
}

}  // namespace sp
