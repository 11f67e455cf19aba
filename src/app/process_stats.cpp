#include "app/process_stats.h"

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace sp {

double MillisecondsSinceProcessStart() {
  // Field 22 of /proc/self/stat: the start, in clock ticks since boot. The command name (field 2)
  // may hold spaces, so read on from its closing parenthesis.
  std::FILE* f = std::fopen("/proc/self/stat", "re");
  if (!f) return 0;
  char buffer[1024] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = 0;
  const char* p = nullptr;
  for (const char* c = buffer; *c; ++c)
    if (*c == ')') p = c;
  if (!p) return 0;
  unsigned long long start = 0;
  // After ")": state, then fields 4 to 21, then the start time.
  if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &start) != 1) return 0;
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
  const double startMs = double(start) * 1000.0 / double(sysconf(_SC_CLK_TCK));
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startMs;
}

double PeakResidentMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double ResidentMegabytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "re");
  if (!f) return 0;
  unsigned long long size = 0, resident = 0;
  const bool ok = std::fscanf(f, "%llu %llu", &size, &resident) == 2;
  std::fclose(f);
  return ok ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

}  // namespace sp
