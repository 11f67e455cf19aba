/*
 * Plays one state at a time by writing sampled curve values into the transforms of scene objects.
 * Setup pairs each state with a clip of the model, and Bind turns the current clip's node paths
 * into scene objects. Each frame Update advances m_time, Apply poses the bound objects, and
 * FireEvents invokes the events passed on the way. m_time counts seconds since the state's start
 * and is not wrapped, so loops are folded where it is read. Whatever resets the clock must call
 * Restarted, and whatever changes the state must call Bind.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/model_instance.h"
#include "platform/scene/fields.h"

namespace sp {

void AnimatorState::DescribeFields(Fields<AnimatorState>& f) {
  f.Field("name", &AnimatorState::name);
  f.Field("clip", &AnimatorState::clip);
  f.Field("loop", &AnimatorState::loop);
  f.Field("speed", &AnimatorState::speed);
  // Each event is a binding with its "time" beside it: {"time": 0.5, "target": ..., "call": ..., "arg": ...}.
  f.Add({"events",
         [](AnimatorState& s, const nlohmann::json& j, FieldReader& r) {
           if (!j.is_array()) return r.Error("expected an array of events {\"time\": 0..1, \"target\": ..., \"call\": ...}");
           s.events.clear();
           s.events.resize(j.size());  // sized first: the bindings' targets resolve into these elements
           bool ok = true;
           // Errors carry r.field as their location, so it becomes "events[2]" for the third event
           // and is put back after the loop.
           const std::string outer = r.field;
           for (size_t i = 0; i < j.size(); ++i) {
             r.field = fmt::format("{}[{}]", outer, i);
             // A bad event keeps its default values in its slot and the loop goes on, so one read
             // reports the errors of every event.
             if (!j[i].is_object() || !j[i].contains("time") || !j[i]["time"].is_number()) {
               ok = r.Error("an event needs a \"time\": a normalized time from 0 to 1");
               continue;
             }
             const float t = j[i]["time"].get<float>();
             if (!(t >= 0 && t <= 1)) {
               ok = r.Error(fmt::format("the event time {} is not a normalized time from 0 to 1", j[i]["time"].dump()));
               continue;
             }
             s.events[i].time = t;
             nlohmann::json call = j[i];
             call.erase("time");
             // ReadValue stands on the left of && so that it still runs after an earlier event has
             // failed.
             ok = ReadValue(call, s.events[i].call, r) && ok;
           }
           r.field = outer;
           return ok;
         },
         [](const AnimatorState& s, AnimatorState& d, const CloneMap& m) {
           d.events.resize(s.events.size());
           for (size_t i = 0; i < s.events.size(); ++i) {
             d.events[i].time = s.events[i].time;
             CopyValue(s.events[i].call, d.events[i].call, m);
           }
         },
         "array of binding with a time 0..1", [](const AnimatorState&) { return nlohmann::json::array(); }});
}

void Animator::setModel(std::shared_ptr<Model> model) {
  m_model = std::move(model);
  // Forces Setup to resolve the states again. A null model makes it fall back to the one of a
  // ModelInstance on the same object.
  m_setup = false;
  Setup();
}

void Animator::OnCreated() { Setup(); }

void Animator::Setup() {
  if (m_setup) return;
  if (!m_model)
    if (auto* mi = GetComponent<ModelInstance>()) m_model = mi->model();
  // m_setup stays false here, so Play and Update try again later, when a model may have arrived.
  if (!m_model) return;
  m_setup = true;
  m_resolved.clear();
  if (m_states.empty()) {
    // Without configured states each clip becomes a looping state of the same name at normal
    // speed. The clip pointers point into the model, which m_model keeps alive.
    for (const auto& c : m_model->clips()) m_resolved.push_back({AnimatorState{c.name, c.name, true, 1}, &c});
  } else {
    for (const auto& s : m_states) {
      const AnimationClip* clip = m_model->FindClip(s.clip.empty() ? s.name : s.clip);
      if (!clip)
        Log::Warning("Animator on \"{}\": the state \"{}\" names the animation \"{}\", which \"{}\" does not have.", sceneObject().path(), s.name,
                     s.clip.empty() ? s.name : s.clip, m_model->path());
      // A state whose clip is missing is still kept, with a null clip: it can be played and its
      // clock runs, but it moves nothing and fires no events.
      m_resolved.push_back({s, clip});
      auto& events = m_resolved.back().state.events;
      // FireEvents stops at the first event that is too late, so it needs ascending times. The
      // stable sort keeps events of equal time in their listed order.
      std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
  }
  m_current = m_resolved.empty() ? -1 : 0;
  if (!m_defaultState.empty()) {
    auto it = std::find_if(m_resolved.begin(), m_resolved.end(), [&](const Resolved& r) { return r.state.name == m_defaultState; });
    if (it != m_resolved.end()) m_current = int(it - m_resolved.begin());
    else Log::Warning("Animator on \"{}\": the default state \"{}\" does not exist.", sceneObject().path(), m_defaultState);
  }
  m_time = 0;
  Restarted();
  Bind();
}

void Animator::Restarted() {
  // Makes the next FireEvents include events lying exactly on the start time. The counter tells a
  // FireEvents already running that one of its calls has reset the clock.
  m_eventsFromStart = true;
  ++m_restarts;
}

void Animator::Bind() {
  m_bindings.clear();
  if (m_current < 0 || !m_resolved[size_t(m_current)].clip) return;
  for (const auto& ch : m_resolved[size_t(m_current)].clip->channels) {
    Transform* t = transform().Find(ch.node);
    // An animation-only file (a UI banner's, say) names its root node where the animator itself
    // stands: "Banner" is this object, "Banner/Star" its child "Star".
    if (!t) {
      // A name without a slash falls back to this object whatever the name is. Otherwise just the
      // first segment is dropped, so "A/B/C" is looked up as "B/C".
      const size_t slash = ch.node.find('/');
      t = slash == std::string::npos ? &transform() : transform().Find(ch.node.substr(slash + 1));
    }
    if (t) m_bindings.push_back({&t->sceneObject(), &ch});
  }
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  Setup();
  if (layer != 0) {
    Log::Warning("Animator on \"{}\": only layer 0 exists; Play on layer {} was ignored.", sceneObject().path(), layer);
    return;
  }
  // An empty state name means the current state. Playing the current state with kKeepTime leaves
  // its clock running undisturbed.
  int target = m_current;
  if (!state.empty()) {
    auto it = std::find_if(m_resolved.begin(), m_resolved.end(), [&](const Resolved& r) { return r.state.name == state; });
    if (it == m_resolved.end()) {
      Log::Warning("Animator on \"{}\": there is no state \"{}\".", sceneObject().path(), state);
      return;
    }
    target = int(it - m_resolved.begin());
  }
  if (target < 0) return;
  const bool changed = target != m_current;
  m_current = target;
  if (changed) {
    m_time = 0;
    Restarted();
    Bind();
  }
  if (normalizedTime != kKeepTime) {
    const float len = m_resolved[size_t(m_current)].clip ? m_resolved[size_t(m_current)].clip->length : 0;
    // Values above 1 are kept: 1.5 on a 2 second clip sets 3 seconds, which a looping state shows
    // as its pose at 1 second.
    m_time = normalizedTime * len;
    Restarted();
  }
  // Poses the objects now instead of at the next Update. Events at the new time wait for that
  // Update.
  Apply();
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  return m_current >= 0 ? m_resolved[size_t(m_current)].state.name : kNone;
}

float Animator::normalizedTime() const {
  const AnimationClip* c = currentClip();
  // Counts passes rather than wrapping: 5 seconds into a 2 second clip gives 2.5.
  return c && c->length > 0 ? m_time / c->length : 0.0f;
}

const AnimationClip* Animator::currentClip() const { return m_current >= 0 ? m_resolved[size_t(m_current)].clip : nullptr; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer != 0 || m_current < 0) return info;
  const auto& r = m_resolved[size_t(m_current)];
  info.name = r.state.name;
  info.normalizedTime = normalizedTime();
  info.length = r.clip ? r.clip->length : 0;
  info.loop = r.state.loop;
  return info;
}

bool Animator::HasState(const std::string& state) const {
  return std::any_of(m_resolved.begin(), m_resolved.end(), [&](const Resolved& r) { return r.state.name == state; });
}

std::vector<std::string> Animator::stateNames() const {
  std::vector<std::string> out;
  for (const auto& r : m_resolved) out.push_back(r.state.name);
  return out;
}

void Animator::OnFrame() { Update(m_unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Update(float seconds) {
  Setup();
  if (m_current < 0) return;
  const float before = m_time;
  // The two speeds multiply, so 0.1 seconds at speeds 2 and 0.5 advances the clock by 0.1. A
  // negative product runs it backwards until it stops at 0.
  m_time += seconds * m_speed * m_resolved[size_t(m_current)].state.speed;
  if (m_time < 0) m_time = 0;
  Apply();
  // Events come after Apply, so their calls find the objects in this frame's pose. A clock that
  // stands still or runs backwards fires none.
  if (m_time > before) FireEvents(before, m_time);
}

void Animator::FireEvents(float from, float to) {
  const bool fromStart = m_eventsFromStart;
  m_eventsFromStart = false;
  const Resolved& r = m_resolved[size_t(m_current)];
  if (r.state.events.empty() || !r.clip || r.clip->length <= 0) return;
  // In passes of the clip: pass k covers normalized times k..k+1.
  const double a = double(from) / r.clip->length, b = double(to) / r.clip->length;
  // A state that does not loop has pass 0 alone, so its events are not repeated once the clock has
  // run past the end.
  double first = 0, last = 0;
  if (r.state.loop) {
    first = std::floor(a);
    last = std::floor(b);
    // A very long frame over a very short clip: only the latest passes, so one frame stays cheap.
    constexpr double kMaxPasses = 1000;
    if (last - first > kMaxPasses) first = last - kMaxPasses;
  }
  const std::vector<AnimationEvent> events = r.state.events;  // a call may change the states
  const Ref<Animator> self(this);
  const int restarts = m_restarts;
  for (double k = first; k <= last; ++k) {
    for (const AnimationEvent& e : events) {
      const double t = k + e.time;
      if (t > b) break;
      // The window excludes its start and includes its end, so an event on a frame boundary fires
      // once. Looping a 2 second clip from 1.8 to 2.2 gives 0.9 to 1.1: an event at 0.95 fires in
      // pass 0, then one at 0.05 fires in pass 1 as 1.05.
      if (t < a || (t == a && !fromStart)) continue;
      e.call.Invoke();
      // Destroyed, or restarted by the call: the rest belongs to a clock that no longer runs.
      if (!self || m_restarts != restarts) return;
    }
  }
}

namespace {
// Index of the key at or before t (times ascending), and the blend towards the next one.
size_t FindKey(const std::vector<float>& times, float t, float& blend) {
  // The list must hold at least one key. Times outside it clamp to the first or last key, which
  // also guarantees a key after i further down.
  if (t <= times.front()) {
    blend = 0;
    return 0;
  }
  if (t >= times.back()) {
    blend = 0;
    return times.size() - 1;
  }
  // With keys at 0, 0.5 and 1 and t = 0.6, upper_bound finds index 2, so i is 1 and the blend is
  // 0.1 / 0.5 = 0.2.
  const size_t i = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  const float span = times[i + 1] - times[i];
  blend = span > 0 ? (t - times[i]) / span : 0;
  return i;
}

Vector4 Sample(const AnimationChannel& ch, float t) {
  float u = 0;
  const size_t i = FindKey(ch.times, t, u);
  const bool last = i + 1 >= ch.times.size();
  if (ch.interpolation == Interpolation::CubicSpline) {
    // Each key takes three entries, so key 2 has its in tangent at 6, its value at 7 and its out
    // tangent at 8.
    const Vector4 p0 = ch.values[i * 3 + 1];
    if (last || u == 0) return p0;
    const float dt = ch.times[i + 1] - ch.times[i];
    // Tangents are per second while u runs from 0 to 1 between the keys, hence the scaling by dt.
    const Vector4 m0 = ch.values[i * 3 + 2] * dt, p1 = ch.values[(i + 1) * 3 + 1], m1 = ch.values[(i + 1) * 3] * dt;
    const float u2 = u * u, u3 = u2 * u;
    Vector4 v = (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
    // The weighted sum of quaternions is not of unit length; one that cancels to zero becomes the
    // identity.
    if (ch.property == AnimatedProperty::Rotation) v = glm::length(v) > 0 ? glm::normalize(v) : Vector4(0, 0, 0, 1);
    return v;
  }
  if (last || ch.interpolation == Interpolation::Step || u == 0) return ch.values[i];
  if (ch.property == AnimatedProperty::Rotation) {
    const Vector4 a = ch.values[i], b = ch.values[i + 1];
    // Keys store xyzw, but the Quaternion constructor takes w first.
    const Quaternion q = glm::slerp(Quaternion(a.w, a.x, a.y, a.z), Quaternion(b.w, b.x, b.y, b.z), u);
    return Vector4(q.x, q.y, q.z, q.w);
  }
  return glm::mix(ch.values[i], ch.values[i + 1], u);
}
}  // namespace

void Animator::Apply() {
  if (m_current < 0) return;
  const Resolved& r = m_resolved[size_t(m_current)];
  if (!r.clip) return;
  const float len = r.clip->length;
  float t = m_time;
  // At 5 seconds a 2 second clip shows its pose at 1 second when looping and holds the one at 2
  // seconds when not.
  if (len > 0) t = r.state.loop ? std::fmod(m_time, len) : std::min(m_time, len);
  // A looping state at exactly a whole number of passes shows its last pose, not its first.
  if (len > 0 && r.state.loop && t == 0 && m_time > 0) t = len;
  bool stale = false;
  for (const ChannelTarget& b : m_bindings) {
    SceneObject* o = b.target.get();
    if (!o) {
      stale = true;
      continue;
    }
    const Vector4 v = Sample(*b.channel, t);
    switch (b.channel->property) {
      case AnimatedProperty::Translation: o->transform().setLocalPosition(Vector3(v)); break;
      // Sample can return a rotation key just as stored, so it is normalised here.
      case AnimatedProperty::Rotation: o->transform().setLocalRotation(glm::normalize(Quaternion(v.w, v.x, v.y, v.z))); break;
      case AnimatedProperty::Scale: o->transform().setLocalScale(Vector3(v)); break;
    }
  }
  // Rebinding waits until the loop is over because Bind clears the list being walked. Objects
  // recreated under the same path are found again and posed from the next Apply on.
  if (stale) Bind();
}

// The clock, current state and resolved list are left out because Setup derives them from these
// fields.
void Animator::DescribeFields(Fields<Animator>& f) {
  f.Field("m_model", &Animator::m_model);
  f.Field("m_states", &Animator::m_states);
  f.Field("m_defaultState", &Animator::m_defaultState);
  f.Field("m_speed", &Animator::m_speed);
  f.Field("m_unscaledTime", &Animator::m_unscaledTime);
}

}  // namespace sp
