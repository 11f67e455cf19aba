#pragma once
// How much memory the process holds, for the debug overlay.
#include <cstdint>

namespace sp {

class MemoryStats {
 public:
  static uint64_t allocatedBytes();  // in use by the heap
  static uint64_t reservedBytes();   // taken from the system (resident set)
};

}  // namespace sp
