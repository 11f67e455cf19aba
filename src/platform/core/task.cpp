/*
 * Passes control along a chain of coroutines that await one another. Awaiting a child records it
 * as the leaf, the coroutine to resume next, and a finished child makes its parent the leaf again.
 * A timed or frame wait notes its kind and start frame in the shared TaskState, then suspends the
 * chain.
 */
#include "platform/core/task.h"

#include "platform/core/log.h"
#include "platform/core/task_scheduler.h"
#include "platform/core/time.h"

namespace sp {

namespace detail {
TaskState::~TaskState() {
  if (root) root.destroy();  // destroys awaited child tasks with it
}
}  // namespace detail

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  // No continuation means this is the outermost task, so the whole chain is done.
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
  Log::Error("A task ended with an exception; it is stopped.");
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (m_handle) m_handle.destroy();
    m_handle = o.m_handle;
    o.m_handle = {};
  }
  return *this;
}

Task::~Task() {
  if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
  promise_type& child = m_handle.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  if (child.state) child.state->leaf = m_handle;
  // Returning the handle starts the child at once, without nesting a resume call on the stack.
  return m_handle;
}

bool TaskHandle::running() const {
  auto s = m_state.lock();
  return s && !s->done && !s->cancelled;
}

void WaitAwaiter::await_suspend(Task::Handle h) noexcept {
  detail::TaskState* s = h.promise().state;
  if (!s) return;
  s->leaf = h;
  s->wait = kind;
  s->frame = Time::frameCount();
  // A deadline, not a countdown: Seconds(1.5) awaited at time 12 gives until = 13.5.
  if (kind == detail::Wait::GameSeconds) s->until = Time::time() + seconds;
  if (kind == detail::Wait::RealSeconds) s->until = Time::unscaledTime() + seconds;
}

WaitAwaiter Seconds(double s) { return {detail::Wait::GameSeconds, s}; }
WaitAwaiter RealSeconds(double s) { return {detail::Wait::RealSeconds, s}; }
WaitAwaiter NextFrame() { return {detail::Wait::NextFrame, 0}; }
WaitAwaiter EndOfFrame() { return {detail::Wait::EndOfFrame, 0}; }

}  // namespace sp
