/*
 * Collects callbacks under a mutex and runs the due ones on whichever thread calls Deliver. Push
 * stamps each with a due time and a running number, which together fix the order of delivery.
 */
#include "platform/sdk/service_queue.h"

#include <algorithm>

#include "platform/core/time.h"

namespace sp {

ServiceQueue& ServiceQueue::instance() {
  static ServiceQueue queue;
  return queue;
}

void ServiceQueue::Post(std::function<void()> fn, double delaySeconds) {
  Push(Item{0, 0, false, {}, std::move(fn)}, delaySeconds);
}

void ServiceQueue::Post(std::weak_ptr<const void> alive, std::function<void()> fn, double delaySeconds) {
  Push(Item{0, 0, true, std::move(alive), std::move(fn)}, delaySeconds);
}

void ServiceQueue::Push(Item item, double delaySeconds) {
  std::lock_guard lock(m_mutex);
  item.due = Time::unscaledTime() + std::max(0.0, delaySeconds);
  item.order = m_next++;
  m_items.push_back(std::move(item));
}

void ServiceQueue::Deliver() {
  // Due items leave the queue before any runs, so a callback can Post or Clear without deadlocking
  // on the mutex. A Clear made then does not stop items already taken.
  std::vector<Item> due;
  {
    std::lock_guard lock(m_mutex);
    const double now = Time::unscaledTime();
    auto split = std::stable_partition(m_items.begin(), m_items.end(), [&](const Item& i) { return i.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(m_items.end()));
    m_items.erase(split, m_items.end());
  }
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Item& item : due) {
    // Checked just before each call, so a callback that destroys a later item's requester also
    // cancels that item.
    if (item.guarded && item.alive.expired()) continue;
    item.fn();
  }
}

void ServiceQueue::Clear() {
  std::lock_guard lock(m_mutex);
  m_items.clear();
}

size_t ServiceQueue::pending() const {
  std::lock_guard lock(m_mutex);
  return m_items.size();
}

}  // namespace sp
