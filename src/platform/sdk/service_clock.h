#pragma once
// The one place service code reads the UTC date-time and draws chance, so a run can pin both.
#include <cstdint>

namespace sp {

double NowUtcSeconds();                  // the engine clock: seconds since 1970-01-01 UTC
void SetNowUtcSecondsForTests(double s); // pins the clock: later reads follow engine time from s
void ClearNowUtcOverride();
double DrawServiceChance();              // uniform in [0, 1), from the ads random stream

}  // namespace sp
