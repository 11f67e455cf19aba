#pragma once
// A notification with listeners keyed by owner, so a listener removes itself without keeping a token.
#include <functional>
#include <memory>
#include <algorithm>
#include <vector>

namespace sp {

template <class... Args>
class Event {
 public:
  void Add(const void* owner, std::function<void(Args...)> fn) { m_listeners.push_back({owner, std::move(fn)}); }
  void Remove(const void* owner) {
    for (auto& l : m_listeners)
      if (l.owner == owner) l.owner = nullptr, l.fn = nullptr;
  }
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { *m_alive = false; }

  void Raise(Args... args) {
    // Listeners added while raising wait for the next raise; removed ones are skipped. A listener
    // may destroy the event's owner (a click that destroys its button): then stop at once.
    const std::shared_ptr<bool> alive = m_alive;
    ++m_depth;
    const size_t n = m_listeners.size();
    for (size_t i = 0; i < n; ++i) {
      if (!m_listeners[i].fn) continue;
      auto fn = m_listeners[i].fn;
      fn(args...);
      if (!*alive) return;
    }
    if (--m_depth == 0) std::erase_if(m_listeners, [](const Listener& l) { return !l.fn; });
  }
  bool empty() const { return m_listeners.empty(); }

 private:
  struct Listener {
    const void* owner{nullptr};
    std::function<void(Args...)> fn;
  };
  std::vector<Listener> m_listeners;
  int m_depth{0};
  std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

}  // namespace sp
