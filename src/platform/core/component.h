#pragma once
// Component: something attached to a scene object. Behaviour: a component with lifecycle
// handlers and its own enabled flag; the engine calls the handlers in one documented order.
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/task.h"

namespace sp {

class Component : public Object {
 public:
  bool enabled() const { return m_enabled; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return m_live; }
  SceneObject& sceneObject() const { return *m_owner; }
  Transform& transform() const { return m_owner->transform(); }
  template <class T> T* GetComponent() const { return m_owner->GetComponent<T>(); }

 protected:
  // Engine components (renderers, colliders, sources) hook these to join their systems.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

 private:
  friend class SceneObject;
  friend class Behaviour;
  friend class Engine;
  virtual bool IsBehaviour() const { return false; }
  void Refresh();  // runs OnEnabled / OnDisabled when "active and enabled" changed

  SceneObject* m_owner{nullptr};
  bool m_enabled{true};
  bool m_created{false};
  bool m_live{false};  // active in hierarchy and enabled: OnEnabled ran, OnDisabled has not
  bool m_destroyed{false};
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  TaskHandle StartTask(Task task);  // runs it at once up to its first wait; refused on a hidden object
  void StopTask(const TaskHandle& task);
  void StopAllTasks();

 protected:
  virtual void OnFirstFrame() {}  // once, before the first OnFrame
  // The empty defaults mark the behaviour, so the frame loop stops calling a handler it does not have.
  virtual void OnFrame() { m_noFrame = true; }
  virtual void OnLateFrame() { m_noLateFrame = true; }
  virtual void OnAppPause(bool paused) { (void)paused; }  // true: the app went to the background

 private:
  friend class Engine;
  friend class SceneObject;
  bool IsBehaviour() const override { return true; }

  bool m_firstFrameDone{false};
  int m_slot{-1};      // index in the engine's frame list, -1 when not there
  int m_lateSlot{-1};  // index in the engine's late-frame list
  bool m_pending{false};
  bool m_noFrame{false};
  bool m_noLateFrame{false};
};

}  // namespace sp
