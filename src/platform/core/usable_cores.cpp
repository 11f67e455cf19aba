/*
 * Counts the cores in the process's affinity mask, else the machine's, and returns at least one.
 */
#include "platform/core/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace sp {

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace sp
