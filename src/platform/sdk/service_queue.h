#pragma once
// Where every platform-service answer waits until the frame thread takes it. SDKs may post from
// any thread; Deliver runs what is due, in the order posted, at one step of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sp {

class ServiceQueue {
 public:
  static ServiceQueue& instance();

  // Runs `fn` at the first delivery `delaySeconds` of unscaled time from now. With `alive`,
  // the answer is dropped when its requester is gone by then.
  void Post(std::function<void()> fn, double delaySeconds = 0);
  void Post(std::weak_ptr<const void> alive, std::function<void()> fn, double delaySeconds = 0);
  void Deliver();  // frame thread; answers posted while delivering wait for the next delivery
  void Clear();    // a new run starts with nothing pending
  size_t pending() const;

 private:
  struct Item {
    double due{0};
    uint64_t order{0};
    bool guarded{false};
    std::weak_ptr<const void> alive{};
    std::function<void()> fn{};
  };
  void Push(Item item, double delaySeconds);

  mutable std::mutex m_mutex{};
  std::vector<Item> m_items{};
  uint64_t m_next{0};
};

}  // namespace sp
