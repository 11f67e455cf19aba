#pragma once
// The frame loop. One Step is one frame, always in this order, whatever order systems were added in
// (systems of one step run in the order they were added):
//    1. OnEvents              window events and input (or the input script); then Input applies them
//    2. time                  Time advances
//    3. OnSceneCompletions    scene load and unload completions
//    4. OnServiceCompletions  platform-service answers (ads, consent, review), on this thread
//    5. OnWebCompletions      finished web requests, on this thread
//    6. OnOverlayPointer      a full-screen overlay (an ad, a system dialog) takes the pointer first;
//                             when one swallows it, the UI and the behaviours see no pointer this frame
//    7. OnUiPointer           UI hit test, press, release, click, drag
//    8. OnFirstFrame          of newly active behaviours
//    9. OnPhysics             fixed physics steps
//   10. OnFrame               of running behaviours
//   11. tasks                 waiting for a frame or for seconds
//   12. OnLateFrame
//   13. OnAnimation
//   14. OnAudioVideo
//   15. OnRenderGame, OnRenderUi, OnRenderOverlays
//                             (or OnRenderSkipped, when the draw decider says nobody reads this picture)
//   16. end-of-frame tasks
//   17. deferred destroys
//   18. OnPresent, then OnSwap   the picture to the window, then the window shows it (not when skipped)
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace sp {

class Behaviour;
class Component;
class Scene;
class SceneObject;

// A subsystem the frame loop drives (window, scenes, renderer, UI, physics, audio, web, services).
// It overrides only the steps it takes part in.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnEvents() {}
  virtual void OnSceneCompletions() {}
  virtual void OnServiceCompletions() {}
  virtual void OnWebCompletions() {}
  virtual bool OnOverlayPointer() { return false; }  // true: the overlay took this frame's pointer
  virtual void OnUiPointer() {}
  virtual void OnPhysics(float deltaTime) { (void)deltaTime; }  // scaled seconds of this frame
  virtual void OnAnimation(float deltaTime) { (void)deltaTime; }
  virtual void OnAudioVideo() {}
  virtual void OnRenderGame() {}
  virtual void OnRenderUi() {}
  virtual void OnRenderOverlays() {}
  // A frame drawn by nobody: keep up what drawing leaves behind for the next drawn picture (rasterised glyphs).
  virtual void OnRenderSkipped() {}
  virtual void OnPresent() {}
  virtual void OnSwap() {}
  virtual void OnShutdown() {}  // Engine::Shutdown, before its tasks end; every system still exists
};

// The system that owns the loaded scenes (the scene manager): runtime objects go into its active one.
class SceneHost {
 public:
  virtual ~SceneHost() = default;
  virtual Scene* activeScene() = 0;
  virtual std::vector<Scene*> loadedScenes() const = 0;
};

class Engine {
 public:
  Engine();  // resets every run's static state (RunReset); one Engine at a time
  ~Engine();
  static Engine& instance();  // the engine of this run
  static bool exists();

  // Released in the reverse order. Returns the system, kept by the engine.
  template <class T> T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    Add(std::move(system));
    return raw;
  }
  template <class T> T* GetSystem() const {
    for (auto& s : m_systems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  Scene* activeScene();  // where runtime-created objects go: the scene host's, or one of the engine's own

  void Step(float unscaledSeconds);
  // Asked each frame just before the render passes; false skips them and the present. Unset: every frame is drawn.
  void SetDrawDecider(std::function<bool()> decide) { m_drawDecider = std::move(decide); }
  bool frameDrawn() const { return m_frameDrawn; }  // whether the last Step drew its picture
  void Redraw();  // the render and present passes again, without advancing (a picture asked for after the fact)
  void SetAppPaused(bool paused);  // ends the press under way (Input::CancelPointer), then OnAppPause to every running behaviour
  void RequestQuit() { m_quit = true; }
  bool quitRequested() const { return m_quit; }
  void Shutdown();  // unloads every scene (disabled and destroyed handlers run) and ends all tasks

  // Called by components and objects, not by game code.
  void Live(Behaviour* b);
  void Unlive(Behaviour* b);
  void QueueDestroy(SceneObject* object);
  void QueueDestroy(Component* component);

 private:
  void Add(std::unique_ptr<EngineSystem> system);
  void RunFirstFrames();
  void ProcessDestroys();
  void Compact();

  void Join(Behaviour* b);
  void RunPass(std::vector<Behaviour*>& list, bool late);
  static void CompactList(std::vector<Behaviour*>& list, bool late);

  bool m_primary{false};  // false for a second Engine made while one runs: it stays inert
  std::vector<Behaviour*> m_running;  // OnFrame; holes (nullptr) are compacted at the end of the frame
  std::vector<Behaviour*> m_late;     // OnLateFrame
  std::vector<Ref<Behaviour>> m_pending;
  bool m_holes{false};
  std::vector<Ref<SceneObject>> m_destroyObjects;
  std::vector<Ref<Component>> m_destroyComponents;
  std::vector<std::unique_ptr<EngineSystem>> m_systems;
  SceneHost* m_sceneHost{nullptr};
  std::unique_ptr<Scene> m_ownScene;  // without a scene host (tests, tools)
  bool m_quit{false};
  std::function<bool()> m_drawDecider{};
  bool m_frameDrawn{false};
};

}  // namespace sp
