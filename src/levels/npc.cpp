/*
 * Moves a buyer with a rigidbody towards a random point and picks the next one on arrival.
 * setState swaps the model and shows the love bar when standing, and OnFrame steers in the Move
 * state alone. The color is drawn once in OnCreated, before the first setState applies it.
 */
#include "levels/npc.h"

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "levels/lover_bar.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/fields.h"

namespace sp {

void NPC::DescribeFields(Fields<NPC>& f) {
  f.Field("m_type", &NPC::m_type);
  f.Field("m_state", &NPC::m_state);
  f.Field("m_stateModels", &NPC::m_stateModels);
  f.Field("m_skinRenderers", &NPC::m_skinRenderers);
  f.Field("m_loveBar", &NPC::m_loveBar);
  f.Field("minRange", &NPC::minRange);
  f.Field("maxRange", &NPC::maxRange);
  f.Field("speed", &NPC::speed);
}

void NPC::OnCreated() {
  game = App::instance() ? App::instance()->game() : nullptr;
  body = GetComponent<Rigidbody>();
  if (!colors.empty()) m_skinColor = colors[size_t(Random::effects().Range(0, int(colors.size())))];
}

void NPC::OnFirstFrame() {
  setState(m_state);
  RandomPos();
  RandomNextPos();
  setLove(0);
}

void NPC::setState(States v) {
  m_state = v;
  const int k = int(v);
  for (size_t i = 0; i < m_stateModels.size(); ++i)
    if (m_stateModels[i]) m_stateModels[i]->SetActive(int(i) == k);
  if (size_t(k) < m_skinRenderers.size() && m_skinRenderers[size_t(k)])
    if (auto m = m_skinRenderers[size_t(k)]->material()) m->setColor(m_skinColor);
  // Stops the motion left from walking, since OnFrame sets no velocity while standing.
  if (body) body->setVelocity(Vector3(0, 0, 0));
  if (!m_loveBar) return;
  m_loveBar->SetActive(m_state == States::Stand);
  const Camera* camera = Camera::main();
  const float cameraY = camera ? camera->transform().position().y : 0;
  m_loveBar->transform().LookAt(Vector3(transform().position().x, cameraY, -10));
}

void NPC::setLove(float v) {
  m_love = std::clamp(v, 0.0f, 1.0f);
  if (auto* bar = m_loveBar ? m_loveBar->GetComponent<LoverBar>() : nullptr) bar->SetProgress(m_love);
}

// Adds to the present love instead of replacing it: 0.9 plus 0.3 at ratio 1 is clamped to 1.
void NPC::SetLove(float value) { setLove(m_love + m_loveRatio * value); }

void NPC::RandomPos() {
  Random& r = Random::effects();
  // Draws an offset from the lower corner: with x from -5 to 5 the offset lies between 0 and 10.
  transform().setLocalPosition(Vector3(minRange.x + r.Range(0.0f, maxRange.x - minRange.x), 0, minRange.z + r.Range(0.0f, maxRange.z - minRange.z)));
}

void NPC::RandomNextPos() {
  Random& r = Random::effects();
  nextPos.x = minRange.x + r.Range(0.0f, maxRange.x - minRange.x);
  nextPos.z = minRange.z + r.Range(0.0f, maxRange.z - minRange.z);
  const Vector3 d = nextPos - transform().position();
  const float len = glm::length(d);
  // A target at the present position gives no direction, and dividing by its length would spoil
  // the vector.
  forward = len <= 0.00001f ? Vector3(0, 0, 0) : d / len;
  const Vector3 e = transform().eulerAngles();
  // The angle is measured from the z axis, so a direction along +x gives 90 degrees.
  transform().setEulerAngles(Vector3(e.x, glm::degrees(std::atan2(forward.x, forward.z)), e.z));
}

void NPC::OnFrame() {
  if (m_state != States::Move) return;
  if (body) body->setVelocity(forward * Time::deltaTime() * speed);
  // Being within 1 unit counts as arrival, because a moving body seldom lands exactly on the
  // point.
  if (glm::length(transform().position() - nextPos) < 1) RandomNextPos();
}

}  // namespace sp
