/*
 * Runs the frame: Step drives the systems, the behaviours' handlers and the task scheduler in a
 * fixed order. Components report through Live and Unlive; a new behaviour waits in the pending
 * list for its first frame before Join enters it in the two frame lists. Behaviours remember their
 * own index there, so removal leaves a hole, and Compact closes it once the passes are over.
 * Destroys are queued and run near the end of the frame.
 */
#include "platform/core/engine.h"

#include <cassert>

#include "platform/core/check.h"
#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/run_reset.h"
#include "platform/core/scene.h"
#include "platform/core/task_scheduler.h"
#include "platform/core/time.h"

namespace sp {

namespace {
Engine* g_engine{nullptr};
}

Engine::Engine() {
  // Returns before m_primary is set, and that is what keeps Step, Redraw and Shutdown from acting
  // on the second one.
  SP_CHECK(!g_engine, , "A second Engine was made while one runs; it stays inert. Destroy the running Engine first.");
  m_primary = true;
  g_engine = this;
  RunReset::ResetAll();
}

// Shutdown needs the systems alive, so it goes first. The host pointer aims into one of them and
// is dropped before they are released; g_engine stays set until they are gone, so their
// destructors can still reach instance().
Engine::~Engine() {
  Shutdown();
  m_sceneHost = nullptr;
  // Last added first: a system may use the ones added before it (the renderer its window).
  while (!m_systems.empty()) m_systems.pop_back();
  if (m_primary) g_engine = nullptr;
}

Engine& Engine::instance() {
  assert(g_engine && "no Engine: create one before making scene objects");
  return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

void Engine::Add(std::unique_ptr<EngineSystem> system) {
  if (auto* host = dynamic_cast<SceneHost*>(system.get())) m_sceneHost = host;
  m_systems.push_back(std::move(system));
}

Scene* Engine::activeScene() {
  if (m_sceneHost) return m_sceneHost->activeScene();
  // Made on first demand. The pointer is stored before Activate runs, so a nested call finds this
  // scene and does not make another.
  if (!m_ownScene) {
    m_ownScene = std::make_unique<Scene>("Untitled");
    m_ownScene->Activate();
  }
  return m_ownScene.get();
}

void Engine::Join(Behaviour* b) {
  if (b->m_slot < 0 && !b->m_noFrame) {
    b->m_slot = int(m_running.size());
    m_running.push_back(b);
  }
  if (b->m_lateSlot < 0 && !b->m_noLateFrame) {
    b->m_lateSlot = int(m_late.size());
    m_late.push_back(b);
  }
}

void Engine::Live(Behaviour* b) {
  if (b->m_firstFrameDone) {
    Join(b);
    return;
  }
  if (!b->m_pending) {
    b->m_pending = true;
    m_pending.emplace_back(b);
  }
}

void Engine::Unlive(Behaviour* b) {
  // The queued Ref stays behind, and RunFirstFrames skips it by this flag. After live, unlive,
  // live there are two entries: the first clears the flag, so the second does nothing.
  b->m_pending = false;
  if (b->m_slot >= 0) {
    // Emptied, not erased: erasing would shift the later entries and break their stored slots and
    // the index of a pass under way.
    m_running[size_t(b->m_slot)] = nullptr;
    b->m_slot = -1;
    m_holes = true;
  }
  if (b->m_lateSlot >= 0) {
    m_late[size_t(b->m_lateSlot)] = nullptr;
    b->m_lateSlot = -1;
    m_holes = true;
  }
}

void Engine::QueueDestroy(SceneObject* object) { m_destroyObjects.emplace_back(object); }
void Engine::QueueDestroy(Component* component) { m_destroyComponents.emplace_back(component); }

void Engine::RunFirstFrames() {
  std::vector<Ref<Behaviour>> batch;
  // Swapped out, so a behaviour made live by one of these handlers lands in the fresh list and has
  // its first frame in the next Step.
  batch.swap(m_pending);
  for (auto& ref : batch) {
    Behaviour* b = ref.get();
    if (!b || !b->m_pending) continue;
    b->m_pending = false;
    Join(b);
    if (!b->m_firstFrameDone) {
      // Set before the call: if the handler disables and re-enables its behaviour, Live joins it
      // again instead of queueing a second first frame.
      b->m_firstFrameDone = true;
      b->OnFirstFrame();
    }
  }
}

void Engine::Step(float unscaledSeconds) {
  SP_CHECK(m_primary, , "Step on an Engine made while another ran; it does nothing.");
  for (auto& s : m_systems) s->OnEvents();
  Input::BeginFrame();
  Time::Advance(unscaledSeconds);
  for (auto& s : m_systems) s->OnSceneCompletions();
  for (auto& s : m_systems) s->OnServiceCompletions();
  for (auto& s : m_systems) s->OnWebCompletions();
  bool swallowed = false;
  for (auto& s : m_systems)
    if ((swallowed = s->OnOverlayPointer())) break;
  if (swallowed) Input::Swallow();
  else
    for (auto& s : m_systems) s->OnUiPointer();
  RunFirstFrames();
  const float dt = Time::deltaTime();
  for (auto& s : m_systems) s->OnPhysics(dt);

  RunPass(m_running, false);
  TaskScheduler::instance().ResumeWaiting();
  RunPass(m_late, true);

  for (auto& s : m_systems) s->OnAnimation(dt);
  for (auto& s : m_systems) s->OnAudioVideo();
  m_frameDrawn = !m_drawDecider || m_drawDecider();
  if (m_frameDrawn) {
    for (auto& s : m_systems) s->OnRenderGame();
    for (auto& s : m_systems) s->OnRenderUi();
    for (auto& s : m_systems) s->OnRenderOverlays();
  } else {
    for (auto& s : m_systems) s->OnRenderSkipped();
  }
  TaskScheduler::instance().ResumeEndOfFrame();
  // Destroys come before Compact, so holes they leave are closed in the same frame.
  ProcessDestroys();
  Compact();
  if (m_frameDrawn) {
    for (auto& s : m_systems) s->OnPresent();
    for (auto& s : m_systems) s->OnSwap();
  }
  Input::EndFrame();
}

void Engine::Redraw() {
  SP_CHECK(m_primary, , "Redraw on an Engine made while another ran; it does nothing.");
  for (auto& s : m_systems) s->OnRenderGame();
  for (auto& s : m_systems) s->OnRenderUi();
  for (auto& s : m_systems) s->OnRenderOverlays();
  for (auto& s : m_systems) s->OnPresent();
  for (auto& s : m_systems) s->OnSwap();
  m_frameDrawn = true;
}

// Each queue is swapped out before it is walked, so a component queued by a destroy handler waits
// for the next frame. An object queued while components go is still taken now.
void Engine::ProcessDestroys() {
  std::vector<Ref<Component>> comps;
  comps.swap(m_destroyComponents);
  for (auto& c : comps) SceneObject::DestroyNow(c.get());
  std::vector<Ref<SceneObject>> objs;
  objs.swap(m_destroyObjects);
  for (auto& o : objs) SceneObject::DestroyNow(o.get());
}

void Engine::RunPass(std::vector<Behaviour*>& list, bool late) {
  // Behaviours that start running during a pass wait for the next frame's pass.
  Behaviour** items = list.data();
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = items[i];
    if (!b) continue;
    if (late) b->OnLateFrame();
    else b->OnFrame();
    // The default handler ran: this behaviour has none, so leave it out from now on.
    if ((late ? b->m_noLateFrame : b->m_noFrame)) [[unlikely]] {
      items = list.data();  // a handler may have made the list grow
      // An override that calls the base handler may also have disabled itself; Unlive has then
      // emptied this entry already.
      if (items[i] == b) {
        items[i] = nullptr;
        (late ? b->m_lateSlot : b->m_slot) = -1;
        m_holes = true;
      }
    }
  }
}

// Keeps the order and rewrites the slots: [A, null, B] becomes [A, B], and B's slot goes from 2 to
// 1.
void Engine::CompactList(std::vector<Behaviour*>& list, bool late) {
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    Behaviour* b = list[r];
    if (!b) continue;
    (late ? b->m_lateSlot : b->m_slot) = int(w);
    list[w++] = b;
  }
  list.resize(w);
}

void Engine::Compact() {
  if (!m_holes) return;
  CompactList(m_running, false);
  CompactList(m_late, true);
  m_holes = false;
}

void Engine::SetAppPaused(bool paused) {
  // A finger down when the app leaves or comes back paints no more: its stroke ends here.
  Input::CancelPointer();
  // Rare, so walk the scenes: a behaviour without frame handlers still hears it.
  std::vector<Ref<Behaviour>> all;
  std::vector<const SceneObject*> stack;
  std::vector<Scene*> scenes = m_sceneHost ? m_sceneHost->loadedScenes() : std::vector<Scene*>{};
  if (m_ownScene) scenes.insert(scenes.begin(), m_ownScene.get());
  for (Scene* scene : scenes)
    for (auto& root : scene->roots()) stack.push_back(root.get());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components())
      if (c->IsBehaviour() && c->isActiveAndEnabled()) all.emplace_back(static_cast<Behaviour*>(c.get()));
    for (auto& child : o->children()) stack.push_back(child.get());
  }
  // Called only after the walk, so handlers may change the scene tree. One of them may also
  // destroy or disable a behaviour still to come, hence the second check.
  for (auto& ref : all)
    if (ref && ref->isActiveAndEnabled()) ref->OnAppPause(paused);
}

// The destructor calls this too, so after an explicit call the systems get OnShutdown again. The
// frame lists are cleared after the scene is destroyed, because Unlive indexes them by slot.
void Engine::Shutdown() {
  if (!m_primary) return;
  for (auto& s : m_systems) s->OnShutdown();
  if (m_ownScene) {
    m_ownScene->DestroyAll();
    m_ownScene.reset();
  }
  TaskScheduler::instance().Clear();
  m_destroyObjects.clear();
  m_destroyComponents.clear();
  m_pending.clear();
  m_running.clear();
  m_late.clear();
}

}  // namespace sp
