/*
 * Stores the screen's size, orientation and optional safe area in static state, and passes each
 * new height to Input.
 */
#include "platform/window/screen.h"

#include "platform/core/input.h"

namespace sp {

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

void Screen::ClearSafeArea() { s_hasSafeArea = false; }

}  // namespace sp
