/*
 * Steps the scaled and unscaled clocks by one frame and registers their reset.
 */
#include "platform/core/time.h"

#include "platform/core/run_reset.h"

namespace sp {

namespace {
[[maybe_unused]] const bool kReset = RunReset::Add(&Time::Reset);
}

void Time::Reset() {
  s_deltaTime = 0;
  s_unscaledDeltaTime = 0;
  s_time = 0;
  s_unscaledTime = 0;
  s_timeScale = 1;
  s_frameCount = 0;
  s_deterministic = false;
}

void Time::Advance(float unscaledSeconds) {
  s_unscaledDeltaTime = unscaledSeconds;
  // Scale 0 freezes game time; scale 0.5 turns 0.02 s into 0.01.
  s_deltaTime = unscaledSeconds * s_timeScale;
  s_unscaledTime += unscaledSeconds;
  s_time += s_deltaTime;
  ++s_frameCount;
}

}  // namespace sp
