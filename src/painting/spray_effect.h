#pragma once
// The paint droplets leaving the spray can's nozzle: a fixed pool of UI images launched one by one
// in a fan of directions and relaunched from the nozzle once they have flown m_distance. Showing
// the effect starts a run (every droplet hidden and recolored from the spray color); hiding it
// ends the run. Nothing is created or destroyed while spraying.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class SprayEffect : public Behaviour {
 public:
  static void DescribeFields(Fields<SprayEffect>& f);  // m_particles and the tuning values m_distance..stepTime

  Color color() const { return m_color; }
  void setColor(Color c) { m_color = c; }  // droplets take it when the effect is next shown

  void InitParticles();                     // hides every droplet at the nozzle and recolors it
  void ResetParticle(SceneObject& particle);  // launches it: new scale and angle, at the nozzle, shown
  void ResetParticleColor(SceneObject& particle);

  std::vector<Ref<SceneObject>> m_particles{};  // children of the effect, each with a UI image
  float m_distance{30};  // local units flown before a relaunch
  float m_minScale{1};
  float m_maxScale{1};
  float minAngle{0};     // degrees about the screen normal, from the effect's x axis
  float maxAngle{60};
  float minSpeed{40};    // local units per second
  float maxSpeed{80};
  float stepTime{0.2f};  // seconds between launches while the pool fills
  float time{0};         // since the last launch; kept across runs
  int step{0};           // droplets launched in this run

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  Color m_color{0, 0, 0, 0};
};

}  // namespace sp
