#pragma once
// The frame loop. One Step is one frame, in this order:
//   events and input -> time -> scene load and unload completions -> OnFirstFrame of newly active
//   behaviours -> physics -> OnFrame -> tasks waiting for a frame or seconds -> OnLateFrame ->
//   rendering -> end-of-frame tasks -> deferred destroys -> present.
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace sp {

class Behaviour;
class Component;
class Scene;
class SceneManager;
class SceneObject;

// A subsystem the frame loop drives at its steps (window and input, physics, renderer, audio, web).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnEvents() {}                 // read the platform's events, poll background work
  virtual void OnPhysics(float deltaTime) { (void)deltaTime; }  // scaled seconds of this frame
  virtual void OnRender() {}
  virtual void OnPresent() {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  static Engine& instance();  // the engine of this run; there is one at a time
  static bool exists();

  void AddSystem(std::unique_ptr<EngineSystem> system);  // driven in the order added
  template <class T> T* GetSystem() const {
    for (auto& s : m_systems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  SceneManager& sceneManager() { return *m_scenes; }
  Scene* activeScene();  // where runtime-created objects go

  void Step(float unscaledSeconds);
  void SetAppPaused(bool paused);  // OnAppPause to every running behaviour
  void RequestQuit() { m_quit = true; }
  bool quitRequested() const { return m_quit; }
  void Shutdown();  // unloads every scene (disabled and destroyed handlers run) and ends all tasks

  // Called by components and objects, not by game code.
  void Live(Behaviour* b);
  void Unlive(Behaviour* b);
  void QueueDestroy(SceneObject* object);
  void QueueDestroy(Component* component);

 private:
  void RunFirstFrames();
  void ProcessDestroys();
  void Compact();

  void Join(Behaviour* b);
  void RunPass(std::vector<Behaviour*>& list, bool late);
  static void CompactList(std::vector<Behaviour*>& list, bool late);

  std::vector<Behaviour*> m_running;  // OnFrame; holes (nullptr) are compacted at the end of the frame
  std::vector<Behaviour*> m_late;     // OnLateFrame
  std::vector<Ref<Behaviour>> m_pending;
  bool m_holes{false};
  std::vector<Ref<SceneObject>> m_destroyObjects;
  std::vector<Ref<Component>> m_destroyComponents;
  std::unique_ptr<SceneManager> m_scenes;
  std::vector<std::unique_ptr<EngineSystem>> m_systems;
  bool m_quit{false};
};

}  // namespace sp
