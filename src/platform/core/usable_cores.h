#pragma once

namespace sp {

// Cores this process may run on: a process pinned to two cores of a large machine sizes its
// worker pools as a two-core phone would.
int UsableCores();

}  // namespace sp
