#include "platform/core/memory_stats.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace sp {

uint64_t MemoryStats::allocatedBytes() {
  const struct mallinfo2 m = mallinfo2();
  return uint64_t(m.uordblks) + uint64_t(m.hblkhd);
}

uint64_t MemoryStats::reservedBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return uint64_t(resident) * uint64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace sp
