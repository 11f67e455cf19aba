/*
 * Animates a fixed pool of droplets while the effect is shown. Enabling it hides and recolors the
 * pool; OnFrame then launches droplets one by one in list order, moves those in flight and sends
 * each back to the nozzle at the end of its range. The setters and InitParticles only prepare
 * values, and step tells how far the pool has been filled.
 */
#include "painting/spray_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphic.h"

namespace sp {

namespace {

// Hue is returned as 0..1, not degrees: pure blue (0, 0, 1) gives 0 / 1 + 4 = 4, then 4 / 6 =
// 0.667. Greys have d = 0 and get hue 0 and saturation 0.
Vector3 RgbToHsv(Color c) {
  const float mx = std::max({c.r, c.g, c.b});
  const float mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  float h = 0;
  if (d > 0) {
    // Adding 6 keeps reds that lean to blue from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5,
    // so h = 0.917.
    if (mx == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
    else h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
  }
  return {h, mx > 0 ? d / mx : 0.0f, mx};
}

// No clamping, so a value above 1 gives channels above 1.
Vector3 HsvToRgb(Vector3 hsv) {
  const float h = (hsv.x - std::floor(hsv.x)) * 6.0f, s = hsv.y, v = hsv.z;
  // A tiny negative hue can round up to a full turn, making h exactly 6; the cap keeps it in the
  // last sector.
  const int i = std::min(int(h), 5);
  const float f = h - float(i);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

}  // namespace

void SprayEffect::DescribeFields(Fields<SprayEffect>& f) {
  f.Field("m_particles", &SprayEffect::m_particles);
  f.Field("m_distance", &SprayEffect::m_distance);
  f.Field("m_minScale", &SprayEffect::m_minScale);
  f.Field("m_maxScale", &SprayEffect::m_maxScale);
  f.Field("minAngle", &SprayEffect::minAngle);
  f.Field("maxAngle", &SprayEffect::maxAngle);
  f.Field("minSpeed", &SprayEffect::minSpeed);
  f.Field("maxSpeed", &SprayEffect::maxSpeed);
  f.Field("stepTime", &SprayEffect::stepTime);
}

void SprayEffect::OnEnabled() {
  step = 0;
  InitParticles();
}

void SprayEffect::InitParticles() {
  for (auto& ref : m_particles) {
    SceneObject* p = ref.get();
    if (!p) continue;
    p->SetActive(false);
    p->transform().setLocalPosition({0, 0, 0});
    ResetParticleColor(*p);
  }
}

void SprayEffect::ResetParticleColor(SceneObject& particle) {
  Vector3 hsv = RgbToHsv(m_color);
  // Black and full-brightness colors vary in brightness, the others fade by up to 0.4 in
  // saturation. Red (1, 0, 0) with a draw of 0.9 becomes (0.9, 0, 0).
  if (hsv.z == 0) hsv.z = Random::effects().Range(0.0f, 0.02f);
  else if (hsv.z == 1) hsv.z = Random::effects().Range(0.9f, 1.0f);
  else hsv.y = std::max(0.0f, hsv.y - Random::effects().Range(0.0f, 0.4f));
  const Vector3 rgb = HsvToRgb(hsv);
  const float a = Random::effects().Range(0.5f, 1.0f);
  if (Graphic* g = particle.GetComponent<Graphic>()) g->setColor(Color(rgb, a));
}

void SprayEffect::ResetParticle(SceneObject& particle) {
  const float k = Random::effects().Range(m_minScale, m_maxScale);
  particle.transform().setLocalScale({k, k, 1});
  particle.transform().setLocalEulerAngles({0, 0, Random::effects().Range(minAngle, maxAngle)});
  particle.transform().setLocalPosition({0, 0, 0});
  particle.SetActive(true);
}

void SprayEffect::OnFrame() {
  const float dt = Time::deltaTime();
  if (step < int(m_particles.size())) {
    // Exactly 0 means a launch is due, as time is set to 0 below, not reduced by stepTime. With
    // 0.06 s frames and a stepTime of 0.2, it reaches 0.24 on the fourth frame and the next
    // droplet leaves on the fifth.
    if (time == 0) {
      if (SceneObject* p = m_particles[size_t(step)].get()) ResetParticle(*p);
      ++step;
    }
    time += dt;
    if (time > stepTime) time = 0;
  }
  for (auto& ref : m_particles) {
    SceneObject* p = ref.get();
    if (!p || !p->activeInHierarchy()) break;  // the rest have not been launched yet
    // Drawn again every frame, so a droplet's speed flickers during its flight.
    const float v = Random::effects().Range(minSpeed, maxSpeed);
    Transform& t = p->transform();
    const Vector3 moved = t.localPosition() + t.right() * v * dt;
    t.setLocalPosition(moved);
    if (glm::length(Vector2(moved)) >= m_distance) ResetParticle(*p);
  }
}

}  // namespace sp
