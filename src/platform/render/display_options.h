#pragma once
// How the game is shown: a window or headless, its size, and a simulated phone screen.
#include <optional>
#include <string>

#include "platform/core/geometry.h"

namespace sp {

struct DisplayOptions {
  bool headless{false};     // SDL's offscreen video driver; same renderer
  int width{540};           // --window WxH
  int height{960};
  bool hasSafeArea{false};  // --safe-area X,Y,W,H (pixels, origin bottom-left)
  Rect safeArea{};
  bool landscape{false};    // --landscape: width and height swap when the window is taller than wide
  std::string screenshotPath{};  // --screenshot FILE: written by SaveScreenshot at shutdown
  std::string title{"Spray Shop"};
  bool vsync{true};         // ignored headless
  bool paceFrames{false};   // a window's frames held to the display's rate when vsync is not honoured
  // A larger window is drawn at this many pixels (same shape) and scaled up when shown: a big
  // screen costs no more fill than a phone's.
  long long maxRenderPixels{1080 * 1920};
  // A frame that would draw the same picture as the last shows the last again without drawing.
  // Unset: in a window only.
  std::optional<bool> skipUnchangedFrames{};
};

}  // namespace sp
