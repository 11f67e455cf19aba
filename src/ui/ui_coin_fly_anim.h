#pragma once
// The coin reward: coins pop up one after another, wait a moment, then glide into the coin
// counter; the owner is told once they have all landed. Runs on real time, so it plays while
// the game is paused.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class UICoinFlyAnim : public Behaviour {
 public:
  static constexpr float REVEAL_INTERVAL = 0.1f;  // seconds between two coins popping up
  static constexpr float FLY_DELAY = 1.0f;        // pause before they fly
  static constexpr float APPROACH = 0.05f;        // share of the remaining distance per step
  static constexpr float ARRIVED = 2.0f;          // a step this small on both axes has landed

  static void DescribeFields(Fields<UICoinFlyAnim>& f);  // m_makeLevelCamera, m_listContent, m_coinList

  void SetTargetPos(float x, float y);       // a world position; stored in m_listContent's space
  void Play(std::function<void()> onDone);   // (re)starts from the first coin; onDone once, after landing
  Vector2 target() const { return targetPos; }
  // The screens' reward: coins from `anim` to `target`'s world position, then `landed`; without an
  // animation the coins land at once.
  static void Fly(UICoinFlyAnim* anim, const SceneObject* target, std::function<void()> landed);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;

 private:
  Ref<SceneObject> m_makeLevelCamera{};  // kept for the scenes that name it
  Ref<SceneObject> m_listContent{};
  std::vector<Ref<SceneObject>> m_coinList{};
  std::vector<Vector2> startPosList{};
  Vector2 targetPos{0, 0};
  int num{0};
  float delayTime{0};
  std::function<void()> callback{};
  Vector2 flySpeed{0, 0};
};

}  // namespace sp
