#pragma once
// Resumable tasks: C++20 coroutines owned by a behaviour. A task starts when it is started,
// runs up to its first wait, and ends when its behaviour's object is hidden or destroyed.
//
//   Task Level1::DelayShowCompletedUI() {
//     co_await Seconds(2);
//     game->GameWin();
//   }
#include <coroutine>
#include <memory>

namespace sp {

class Behaviour;

namespace detail {
enum class Wait { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame };

struct TaskState {
  Behaviour* owner{nullptr};
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // innermost running coroutine, resumed when the wait is over
  Wait wait{Wait::None};
  double until{0};
  long long frame{0};  // frame in which the wait began
  bool running{false};
  bool cancelled{false};
  bool done{false};
  ~TaskState();
};
}  // namespace detail

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };
  struct promise_type {
    detail::TaskState* state{nullptr};
    std::coroutine_handle<> continuation;
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  Task(Task&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  ~Task();

  // co_await on a task runs it as part of the awaiting task.
  bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() noexcept {}

 private:
  friend class Behaviour;
  friend class TaskScheduler;
  explicit Task(Handle h) : m_handle(h) {}
  Handle release() {
    Handle h = m_handle;
    m_handle = {};
    return h;
  }
  Handle m_handle;
};

// What a started task gives back; reads as finished once the task has ended for any reason.
class TaskHandle {
 public:
  TaskHandle() = default;
  bool running() const;
 private:
  friend class Behaviour;
  friend class TaskScheduler;
  explicit TaskHandle(std::weak_ptr<detail::TaskState> s) : m_state(std::move(s)) {}
  std::weak_ptr<detail::TaskState> m_state;
};

struct WaitAwaiter {
  detail::Wait kind{detail::Wait::None};
  double seconds{0};
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() const noexcept {}
};

WaitAwaiter Seconds(double seconds);      // game time: never passes while the time scale is 0
WaitAwaiter RealSeconds(double seconds);  // unscaled time
WaitAwaiter NextFrame();                  // the task step of the next frame
WaitAwaiter EndOfFrame();                 // after this frame's rendering

}  // namespace sp
