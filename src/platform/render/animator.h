#pragma once
// Plays a model's animations as named states on its node tree. Each frame (in its OnFrame) the
// current state's time grows by Time::deltaTime * speed; normalizedTime is 0 at the state's start,
// 1 at the end of its first pass, and keeps growing while it loops (or holds its last pose when it
// does not loop). Only layer 0 exists. Curves bind by node path below the animator's object; a
// path that is not there binds without its first name, so a file holding only animations (for a
// UI element, say) moves the animator's own object and its children.
//
// A state's "events" call scene bindings when its clip passes a normalized time 0..1:
//   "m_states": [{"name": "Pop", "loop": false,
//                 "events": [{"time": 1, "target": "Effect/Star", "call": "Type.Method", "arg": 2}]}]
// Each fires once per pass of its time (once per loop), all those a long frame passes fire in time
// order, a restart at a later time skips the earlier ones of that pass, and nothing fires while the
// clock does not move forward (speed 0, time scale 0).
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/render/animation_clip.h"
#include "platform/render/model.h"
#include "platform/scene/binding.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

struct AnimationEvent {
  float time{0};  // normalized time in the state's clip, 0 to 1
  Binding call{};
};

struct AnimatorState {
  std::string name{};
  std::string clip{};  // the model's animation; the state's name when empty
  bool loop{true};
  float speed{1};
  std::vector<AnimationEvent> events{};
  static void DescribeFields(Fields<AnimatorState>& f);
};

struct AnimatorStateInfo {
  std::string name{};
  float normalizedTime{0};
  float length{0};  // seconds
  bool loop{true};
  bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Behaviour {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  // Switches to `state` ("" is the current one) and, unless kKeepTime, restarts it at `normalizedTime`.
  // An unknown state leaves everything as it was and logs a warning.
  void Play(const std::string& state, int layer = 0, float normalizedTime = kKeepTime);
  float speed() const { return m_speed; }
  void setSpeed(float s) { m_speed = s; }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  const std::string& currentState() const;
  float normalizedTime() const;
  const AnimationClip* currentClip() const;  // nullptr when nothing plays
  bool HasState(const std::string& state) const;
  std::vector<std::string> stateNames() const;
  void Update(float seconds);  // advance and pose now (OnFrame does this with the frame's time)

  std::shared_ptr<Model> model() const { return m_model; }
  void setModel(std::shared_ptr<Model> model);

  // m_model (default: the ModelInstance on this object), m_states (default: one looping state per
  // animation), m_defaultState (default: the first), m_speed, m_unscaledTime.
  static void DescribeFields(Fields<Animator>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  struct ChannelTarget {
    Ref<SceneObject> target{};
    const AnimationChannel* channel{nullptr};
  };
  struct Resolved {
    AnimatorState state{};
    const AnimationClip* clip{nullptr};
  };
  void Setup();
  void Bind();
  void Apply();
  void Restarted();  // the clock was set, not advanced: events at the new time may fire
  void FireEvents(float from, float to);

  std::shared_ptr<Model> m_model{};
  std::vector<AnimatorState> m_states{};
  std::string m_defaultState{};
  float m_speed{1};
  bool m_unscaledTime{false};

  std::vector<Resolved> m_resolved{};
  int m_current{-1};
  float m_time{0};  // seconds into the current state
  std::vector<ChannelTarget> m_bindings{};
  bool m_setup{false};
  bool m_eventsFromStart{true};  // the next advance includes its starting time
  int m_restarts{0};             // changes when the clock is set; events stop when a call does that
};

}  // namespace sp
