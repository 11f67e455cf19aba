#include "platform/core/screen.h"

#include "platform/core/run_reset.h"

#include "platform/core/input.h"

namespace sp {

namespace {
[[maybe_unused]] const bool kReset = RunReset::Add(&Screen::Reset);
}

void Screen::Reset() {
  s_width = 540;
  s_height = 960;
  s_hasSafeArea = false;
  s_safeArea = Rect{};
  s_orientation = ScreenOrientation::Portrait;
  Input::SetScreenHeight(s_height);  // or window points of the next run flip at the last run's height
}

void Screen::Set(int width, int height, ScreenOrientation orientation) {
  s_width = width;
  s_height = height;
  s_orientation = orientation;
  Input::SetScreenHeight(height);
}

void Screen::SetSafeArea(Rect area) {
  s_safeArea = area;
  s_hasSafeArea = true;
}

// The old rectangle stays stored but unused; safeArea() then follows the current width and height.
void Screen::ClearSafeArea() { s_hasSafeArea = false; }

}  // namespace sp
