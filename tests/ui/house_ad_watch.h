#pragma once
// The desktop's rewarded house ad, watched as a player does: its countdown, then Close.
#include <string>

#include "common/harness.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/desktop_overlay.h"

namespace sp::test {

inline std::string OverlayShowing() {
  DesktopOverlay& o = DesktopOverlay::instance();
  return o.showing() ? o.root()->name() : "";
}

inline void PressBack(Harness& h) {
  Input::Feed(InputEvent{InputEvent::Kind::Key, {0, 0}, Key::Back});
  h.RunFrames(1);
}

// Runs the countdown until the ad's Close button shows; false when it never does.
inline bool WaitForAdClose(Harness& h) {
  return h.RunUntil([] { return DesktopOverlay::instance().Find("Close") != nullptr; }, int(17 / 0.02));
}

}  // namespace sp::test
