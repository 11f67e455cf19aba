#include "platform/core/task_scheduler.h"

#include <algorithm>

#include "platform/core/time.h"

namespace sp {

using detail::TaskState;
using detail::Wait;

namespace {
// Fixed steps add up with rounding; a wait that is over by less than this counts as over.
constexpr double kTimeSlack = 1e-6;
}  // namespace

TaskScheduler& TaskScheduler::instance() {
  static TaskScheduler s;
  return s;
}

TaskHandle TaskScheduler::Start(Behaviour* owner, Task task) {
  auto h = task.release();
  if (!h) return {};
  auto s = std::make_shared<TaskState>();
  s->owner = owner;
  s->root = h;
  s->leaf = h;
  h.promise().state = s.get();
  m_tasks.push_back(s);
  Run(*s);
  return TaskHandle(s);
}

void TaskScheduler::Run(TaskState& s) {
  if (s.done || s.cancelled) return;
  s.wait = Wait::None;
  s.running = true;
  s.leaf.resume();
  s.running = false;
  if (s.cancelled || s.done) {
    // Freed here rather than inside its own frame.
    if (s.root) s.root.destroy();
    s.root = {};
    s.done = true;
  }
}

void TaskScheduler::Cancel(TaskState& s) {
  if (s.done || s.cancelled) return;
  s.cancelled = true;
  if (!s.running) {
    if (s.root) s.root.destroy();
    s.root = {};
    s.done = true;
  }
}

void TaskScheduler::StopAll(Behaviour* owner) {
  for (size_t i = 0; i < m_tasks.size(); ++i)
    if (m_tasks[i]->owner == owner) Cancel(*m_tasks[i]);
}

void TaskScheduler::Stop(const TaskHandle& task) {
  if (auto s = task.m_state.lock()) Cancel(*s);
}

void TaskScheduler::ResumeWaiting() {
  const long long frame = Time::frameCount();
  const size_t n = m_tasks.size();  // tasks started while resuming wait for their own wait
  for (size_t i = 0; i < n; ++i) {
    auto s = m_tasks[i];
    if (s->done || s->cancelled || s->running || s->frame >= frame) continue;
    bool ready = false;
    switch (s->wait) {
      case Wait::NextFrame: ready = true; break;
      case Wait::GameSeconds: ready = Time::time() + kTimeSlack >= s->until; break;
      case Wait::RealSeconds: ready = Time::unscaledTime() + kTimeSlack >= s->until; break;
      default: break;
    }
    if (ready) Run(*s);
  }
  Sweep();
}

void TaskScheduler::ResumeEndOfFrame() {
  // Only the tasks waiting when the step begins: one that waits again is resumed at the next frame's end.
  std::vector<std::shared_ptr<TaskState>> due;
  for (auto& s : m_tasks)
    if (!s->done && !s->cancelled && !s->running && s->wait == Wait::EndOfFrame) due.push_back(s);
  for (auto& s : due)
    if (!s->done && !s->cancelled && s->wait == Wait::EndOfFrame) Run(*s);
  Sweep();
}

void TaskScheduler::Sweep() {
  std::erase_if(m_tasks, [](const std::shared_ptr<TaskState>& s) { return s->done && !s->running; });
}

void TaskScheduler::Clear() {
  for (auto& s : m_tasks) Cancel(*s);
  Sweep();
  m_tasks.clear();
}

}  // namespace sp
