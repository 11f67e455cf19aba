#include "platform/core/engine.h"

#include <cassert>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/task_scheduler.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"

namespace sp {

namespace {
Engine* g_engine{nullptr};
}

Engine::Engine() : m_scenes(std::make_unique<SceneManager>()) {
  assert(!g_engine && "only one Engine at a time");
  g_engine = this;
  Time::Reset();
  Clock::Reset();
  Random::Reset();
  Input::Reset();
}

Engine::~Engine() {
  Shutdown();
  m_systems.clear();
  g_engine = nullptr;
}

Engine& Engine::instance() {
  assert(g_engine && "no Engine: create one before making scene objects");
  return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) { m_systems.push_back(std::move(system)); }

Scene* Engine::activeScene() { return m_scenes->activeScene(); }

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
  b->m_pending = false;
  if (b->m_slot >= 0) {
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
  batch.swap(m_pending);
  for (auto& ref : batch) {
    Behaviour* b = ref.get();
    if (!b || !b->m_pending) continue;
    b->m_pending = false;
    Join(b);
    if (!b->m_firstFrameDone) {
      b->m_firstFrameDone = true;
      b->OnFirstFrame();
    }
  }
}

void Engine::Step(float unscaledSeconds) {
  for (auto& s : m_systems) s->OnEvents();
  Input::BeginFrame();
  Time::Advance(unscaledSeconds);
  m_scenes->ProcessCompletions();
  RunFirstFrames();
  const float dt = Time::deltaTime();
  for (auto& s : m_systems) s->OnPhysics(dt);

  RunPass(m_running, false);
  TaskScheduler::instance().ResumeWaiting();
  RunPass(m_late, true);

  for (auto& s : m_systems) s->OnRender();
  TaskScheduler::instance().ResumeEndOfFrame();
  ProcessDestroys();
  Compact();
  for (auto& s : m_systems) s->OnPresent();
}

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
      if (items[i] == b) {
        items[i] = nullptr;
        (late ? b->m_lateSlot : b->m_slot) = -1;
        m_holes = true;
      }
    }
  }
}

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
  // Rare, so walk the scenes: a behaviour without frame handlers still hears it.
  std::vector<Ref<Behaviour>> all;
  std::vector<const SceneObject*> stack;
  for (auto& scene : m_scenes->scenes())
    for (auto& root : scene->roots()) stack.push_back(root.get());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components())
      if (c->IsBehaviour() && c->isActiveAndEnabled()) all.emplace_back(static_cast<Behaviour*>(c.get()));
    for (auto& child : o->children()) stack.push_back(child.get());
  }
  for (auto& ref : all)
    if (ref && ref->isActiveAndEnabled()) ref->OnAppPause(paused);
}

void Engine::Shutdown() {
  m_scenes->UnloadAll();
  TaskScheduler::instance().Clear();
  m_destroyObjects.clear();
  m_destroyComponents.clear();
  m_pending.clear();
  m_running.clear();
  m_late.clear();
}

}  // namespace sp
