#pragma once
// Keeps a window's frames at the display's rate when the swap does not wait for the display
// (vsync off or not honoured, as under Xvfb), so the game neither spins the CPU nor runs fast.
namespace sp {

class FramePacer {
 public:
  explicit FramePacer(double period = 1.0 / 60) : m_period(period) {}

  // Called after each swap: `now` in seconds, `swapSeconds` how long the swap blocked. Returns
  // the seconds to wait before the next frame; 0 when the display paced it or the frame ran late.
  double Wait(double now, double swapSeconds);

 private:
  double m_period{1.0 / 60};
  double m_last{-1};  // when the previous frame began
};

}  // namespace sp
