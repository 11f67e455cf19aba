#include "platform/core/run_reset.h"

#include <vector>

namespace sp {

namespace {
// Made on first use: hooks register from other files' static initialisers, in any order.
std::vector<RunReset::Hook>& Hooks() {
  static std::vector<RunReset::Hook> hooks;
  return hooks;
}
}  // namespace

bool RunReset::Add(Hook reset) {
  Hooks().push_back(reset);
  return true;
}

void RunReset::ResetAll() {
  for (Hook h : Hooks()) h();
}

}  // namespace sp
