/*
 * Turns a component's flags and its object's state into one live flag, and passes each change on
 * to the engine and the enable handlers. Behaviours also start and stop tasks here with themselves
 * as the owner, so the destructor can end them together.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/task_scheduler.h"

namespace sp {

void Component::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  Refresh();
}

void Component::Refresh() {
  const bool live = m_enabled && !m_destroyed && m_created && m_owner && m_owner->activeInHierarchy();
  if (live == m_live) return;
  // Stored before the engine call and the handlers, so a handler that changes the enabled flag
  // re-enters Refresh and compares against the new state.
  m_live = live;
  if (IsBehaviour()) {
    auto* b = static_cast<Behaviour*>(this);
    if (live) Engine::instance().Live(b);
    else Engine::instance().Unlive(b);
  }
  if (live) OnEnabled();
  else OnDisabled();
}

Behaviour::~Behaviour() {
  TaskScheduler::instance().StopAll(this);
  if (m_slot >= 0 || m_pending) Engine::instance().Unlive(this);
}

TaskHandle Behaviour::StartTask(Task task) {
  if (!sceneObject().activeInHierarchy()) {
    Log::Warning("Task not started: the object \"{}\" is hidden. Show it before starting a task on it.", sceneObject().path());
    return {};
  }
  return TaskScheduler::instance().Start(this, std::move(task));
}

void Behaviour::StopTask(const TaskHandle& task) { TaskScheduler::instance().Stop(task); }
void Behaviour::StopAllTasks() { TaskScheduler::instance().StopAll(this); }

}  // namespace sp
