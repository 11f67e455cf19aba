#pragma once
// Misuse of the engine by our own code (a second Engine, a parenting cycle, pixels of the wrong
// count): log one error naming the file and line, return the safe value, and go on, in every
// build. Each call site logs once per run. With a debugger attached it also stops there.
//
//   SP_CHECK(pixels.size() == count, , "SetPixels32: {} colors for {} pixels.", pixels.size(), count);
//   SP_CHECK(type, nullptr, "{} is not registered.", name);
#include <atomic>
#include <fmt/format.h>
#include <string>

namespace sp::detail {

// True when this site has not yet logged in this run; `site` is the call site's own counter.
bool CheckShouldLog(std::atomic<unsigned>& site);
void CheckFailed(const char* file, int line, const std::string& message);

}  // namespace sp::detail

#define SP_CHECK(cond, ret, ...)                                                      \
  do {                                                                                \
    if (!(cond)) [[unlikely]] {                                                       \
      static std::atomic<unsigned> sp_check_site_{0};                                 \
      if (::sp::detail::CheckShouldLog(sp_check_site_))                               \
        ::sp::detail::CheckFailed(__FILE__, __LINE__, ::fmt::format(__VA_ARGS__));    \
      return ret;                                                                     \
    }                                                                                 \
  } while (0)
