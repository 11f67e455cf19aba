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
  // Called first thing in main, before any thread starts: caps the heap at two arenas. With one
  // arena per worker thread, the decoders' freed buffers stayed resident in arenas of their own and
  // the resident set crept up visit after visit.
  static void ShareHeapArenas();
};

}  // namespace sp
