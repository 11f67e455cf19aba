#pragma once
// How much memory the process holds, for the debug overlay.
#include <cstdint>

namespace sp {

class MemoryStats {
 public:
  static uint64_t allocatedBytes();  // in use by the heap
  static uint64_t reservedBytes();   // taken from the system (resident set)
  // Gives the heap's free pages back to the system. After a scene unload: otherwise the pages
  // freed between a scene's big buffers stay resident, and the resident set creeps up each visit.
  static void ReturnFreeMemory();
};

}  // namespace sp
