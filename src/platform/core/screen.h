#pragma once
// The screen as the game sees it: size in pixels, the safe area (inside notches and rounded
// corners) and the orientation. The window keeps these up to date; tests may set them.
#include "platform/core/geometry.h"

namespace sp {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
 public:
  static int width() { return s_width; }
  static int height() { return s_height; }
  static Rect safeArea() { return s_hasSafeArea ? s_safeArea : Rect{0, 0, float(s_width), float(s_height)}; }  // pixels, origin bottom-left
  static ScreenOrientation orientation() { return s_orientation; }
  static bool landscape() { return s_orientation == ScreenOrientation::LandscapeLeft || s_orientation == ScreenOrientation::LandscapeRight; }
  static float dpi() { return s_dpi; }

  static void Set(int width, int height, ScreenOrientation orientation);
  static void SetSafeArea(Rect area);  // simulated notch; ClearSafeArea for the whole screen
  static void ClearSafeArea();
  static void Reset();  // 540 x 960 portrait without a notch, as every run starts

 private:
  static inline int s_width{540};
  static inline int s_height{960};
  static inline bool s_hasSafeArea{false};
  static inline Rect s_safeArea{};
  static inline ScreenOrientation s_orientation{ScreenOrientation::Portrait};
  static inline float s_dpi{160};
};

}  // namespace sp
