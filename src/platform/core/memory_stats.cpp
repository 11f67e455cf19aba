#include "platform/core/memory_stats.h"

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // libasan's; its header is not always installed
#endif
#if defined(__GLIBC__) || defined(__ANDROID__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <unistd.h>

#include <cstdio>
#endif

namespace sp {

// Each C library reports its heap its own way; where none is known the figure reads 0.
uint64_t MemoryStats::allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return uint64_t(__sanitizer_get_current_allocated_bytes());  // the sanitizer's heap replaces the C library's
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
  const struct mallinfo2 m = mallinfo2();
  return uint64_t(m.uordblks) + uint64_t(m.hblkhd);
#elif defined(__GLIBC__) || defined(__ANDROID__)
  const struct mallinfo m = mallinfo();
  return uint64_t(unsigned(m.uordblks)) + uint64_t(unsigned(m.hblkhd));
#else
  return 0;
#endif
}

void MemoryStats::ShareHeapArenas() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 2);
#endif
}

void MemoryStats::ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// The resident set, from the kernel where it tells (Linux and Android); 0 elsewhere.
uint64_t MemoryStats::reservedBytes() {
#if defined(__linux__)
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "re")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  const long pageSize = sysconf(_SC_PAGESIZE);
  return resident > 0 && pageSize > 0 ? uint64_t(resident) * uint64_t(pageSize) : 0;
#else
  return 0;
#endif
}

}  // namespace sp
