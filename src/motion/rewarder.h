#pragma once
// The reward meter: an arrow sweeping back and forth over a bar of multiplier segments, on real
// time (the end screen it sits on is shown while the game is paused).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class RectTransform;

class Rewarder : public Behaviour {
 public:
  static void DescribeFields(Fields<Rewarder>& f);  // m_arrow, m_moveDis

  bool IsPause() const { return isPause; }
  void setIsPause(bool value) { isPause = value; }  // true freezes the arrow and the ratio
  float Ratio() const { return ratio; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;

 private:
  Ref<SceneObject> m_arrow{};
  float m_moveDis{700};  // bar length in the arrow's local units
  Ref<RectTransform> arrowRectTransform{};
  std::vector<float> ratios{1.5f, 2, 2.5f, 3, 2.5f, 2, 1.5f};
  Vector2 startPos{0, 0};
  Vector2 endPos{0, 0};
  float speed{600};
  int dirX{1};
  float singleLong{100};
  float ratio{1.5f};
  bool isPause{false};
};

}  // namespace sp
