#pragma once
// Holds every running task and resumes them at the frame loop's task and end-of-frame steps.
#include <memory>
#include <vector>

#include "platform/core/task.h"

namespace sp {

class TaskScheduler {
 public:
  static TaskScheduler& instance();

  TaskHandle Start(Behaviour* owner, Task task);
  void StopAll(Behaviour* owner);
  void Stop(const TaskHandle& task);
  void ResumeWaiting();    // next-frame and seconds waits that are over
  void ResumeEndOfFrame();
  void Clear();            // ends every task (engine shutdown)
  size_t size() const { return m_tasks.size(); }

 private:
  void Run(detail::TaskState& s);
  void Cancel(detail::TaskState& s);
  void Sweep();
  std::vector<std::shared_ptr<detail::TaskState>> m_tasks;
};

}  // namespace sp
