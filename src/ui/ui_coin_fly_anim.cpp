#include "ui/ui_coin_fly_anim.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"
#include "ui/screen_sound.h"

namespace sp {

void UICoinFlyAnim::DescribeFields(Fields<UICoinFlyAnim>& f) {
  f.Field("m_makeLevelCamera", &UICoinFlyAnim::m_makeLevelCamera);
  f.Field("m_listContent", &UICoinFlyAnim::m_listContent);
  f.Field("m_coinList", &UICoinFlyAnim::m_coinList);
}

void UICoinFlyAnim::SetTargetPos(float x, float y) {
  // A hidden container is not laid out by the UI; place it now so the conversion is current.
  if (RectTransform* rt = m_listContent ? m_listContent->GetComponent<RectTransform>() : nullptr) rt->Layout();
  const Vector3 local = m_listContent ? m_listContent->transform().InverseTransformPoint({x, y, 0}) : Vector3{x, y, 0};
  targetPos = {local.x, local.y};
}

void UICoinFlyAnim::Play(std::function<void()> onDone) {
  callback = std::move(onDone);
  // Hide first, so a second Play while coins are flying restarts the run instead of being lost.
  sceneObject().SetActive(false);
  sceneObject().SetActive(true);
}

void UICoinFlyAnim::Fly(UICoinFlyAnim* anim, const SceneObject* target, std::function<void()> landed) {
  if (!anim) {
    if (landed) landed();
    return;
  }
  if (target) {
    const Vector3 p = target->transform().position();
    anim->SetTargetPos(p.x, p.y);
  }
  anim->Play(std::move(landed));
}

void UICoinFlyAnim::OnCreated() {
  startPosList.clear();
  for (auto& coin : m_coinList) {
    // The UI lays out after creation; a coin starts where its rectangle puts it.
    if (RectTransform* rt = coin ? coin->GetComponent<RectTransform>() : nullptr) rt->Layout();
    const Vector3 p = coin ? coin->transform().localPosition() : Vector3{0, 0, 0};
    startPosList.push_back({p.x, p.y});
  }
}

void UICoinFlyAnim::OnEnabled() {
  num = 0;
  delayTime = 0;
  for (size_t i = 0; i < m_coinList.size(); ++i) {
    if (!m_coinList[i]) continue;
    m_coinList[i]->transform().setLocalPosition({startPosList[i].x, startPosList[i].y, 0});
    m_coinList[i]->SetActive(false);
  }
}

void UICoinFlyAnim::OnFrame() {
  const float dt = Time::unscaledDeltaTime();
  if (num < int(m_coinList.size())) {
    delayTime += dt;
    if (delayTime >= REVEAL_INTERVAL) {
      delayTime = 0;
      if (m_coinList[size_t(num)]) m_coinList[size_t(num)]->SetActive(true);
      ++num;
      PlayScreenSound(&AudioClipList::getCoinSound);
    }
    return;
  }
  if (delayTime < FLY_DELAY) {
    delayTime += dt;
    if (delayTime >= FLY_DELAY) PlayScreenSound(&AudioClipList::coinFlySound);
    return;
  }
  bool anyShown = false;
  for (auto& coin : m_coinList) {
    if (!coin || !coin->activeSelf()) continue;
    anyShown = true;
    const Vector3 p = coin->transform().localPosition();
    const Vector2 step = (targetPos - Vector2{p.x, p.y}) * APPROACH;
    coin->transform().setLocalPosition({p.x + step.x * dt * 100, p.y + step.y * dt * 100, 0});
    if (std::abs(step.x) <= ARRIVED && std::abs(step.y) <= ARRIVED) coin->SetActive(false);
  }
  if (anyShown) return;
  sceneObject().SetActive(false);
  // Taken out first: the action may start a new run, which brings its own.
  std::function<void()> done = std::move(callback);
  callback = nullptr;
  if (done) done();
}

}  // namespace sp
