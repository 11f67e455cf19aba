#include "platform/window/frame_pacer.h"

namespace sp {

double FramePacer::Wait(double now, double swapSeconds) {
  // A swap that blocks for a good part of a frame is the display pacing us.
  const bool vsynced = swapSeconds >= m_period * 0.25;
  const double due = m_last + m_period;
  if (m_last < 0 || vsynced || now >= due) {
    m_last = now;  // a late frame starts the schedule afresh rather than rushing to catch up
    return 0;
  }
  m_last = due;
  return due - now;
}

}  // namespace sp
