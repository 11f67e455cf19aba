#pragma once
// A buyer figure wandering between random points of an area; standing shows its love bar.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;
class Rigidbody;
class SkinnedMeshRenderer;

class NPC : public Behaviour {
 public:
  enum class Types { Man = 0, Woman = 1, Kid = 2 };
  enum class States { Stand = 0, Move = 1 };

  static void DescribeFields(Fields<NPC>& f);  // m_type, m_state, m_stateModels, m_skinRenderers, m_loveBar, minRange, maxRange, speed

  Types type() const { return m_type; }
  Color skinColor() const { return m_skinColor; }
  States state() const { return m_state; }
  void setState(States v);
  float love() const { return m_love; }
  void setLove(float v);  // clamped to 0..1, shown on the love bar
  void SetLove(float value);

  Types m_type{Types::Man};
  States m_state{States::Move};
  std::vector<Ref<SceneObject>> m_stateModels{};
  std::vector<Ref<SkinnedMeshRenderer>> m_skinRenderers{};
  Ref<SceneObject> m_loveBar{};
  Vector3 minRange{0, 0, 0};
  Vector3 maxRange{0, 0, 0};
  float speed{20};
  Ref<Rigidbody> body{};
  Vector3 nextPos{0, 0, 0};
  Vector3 forward{0, 0, 0};
  float m_love{0};
  float m_loveRatio{1};
  std::vector<Color> colors{{0.952f, 0.447f, 0.294f, 1}, {0.094f, 0.298f, 0.678f, 1}, {0.662f, 0.294f, 0.952f, 1},
                            {0.298f, 0.298f, 0.952f, 1}, {0.952f, 0.682f, 0.294f, 1}};
  Game* game{nullptr};

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void RandomPos();
  void RandomNextPos();
  Color m_skinColor{1, 1, 1, 1};
};

}  // namespace sp
